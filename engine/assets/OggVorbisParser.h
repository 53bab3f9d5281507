#pragma once

#include <cstdint>
#include <span>

#include "engine/assets/AudioFormat.h"

namespace Engine {

// Reads an Ogg Vorbis file's format: channels and rate from the identification header in the
// first page, the length from the granule position of the stream's last page. Page checksums
// are not verified: nothing here decodes audio.
class OggVorbisParser {
  public:
    static bool Recognises(std::span<const std::uint8_t> bytes);
    // Throws AssetFormatError naming the bad page or header field.
    static AudioFormat Parse(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
