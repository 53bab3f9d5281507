#pragma once

#include <cstdint>
#include <span>

#include "engine/assets/AudioFormat.h"

namespace Engine {

// Reads the format of a RIFF/WAVE file from its "fmt " and "data" chunks: integer PCM or IEEE
// float samples, also in the extensible layout. Compressed WAV encodings are refused.
class WavParser {
  public:
    static bool Recognises(std::span<const std::uint8_t> bytes);
    // Throws AssetFormatError naming the missing, truncated or unsupported part.
    static AudioFormat Parse(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
