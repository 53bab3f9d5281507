#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/AudioFormat.h"
#include "engine/core/Object.h"

namespace Engine {

// An audio file's bytes with the format its headers give (WAV or Ogg Vorbis). Nothing is
// decoded: the headless engine plays no sound, but length and format are real.
class AudioClip final : public Object {
    VANTLE_TYPE(AudioClip, "Engine.AudioClip")

  public:
    AudioClip(std::string name, std::string bytes, AudioFormat format);

    // WAV or Ogg Vorbis by content; throws AssetFormatError for anything else or bad headers.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string bytes);

    std::span<const std::uint8_t> bytes() const;
    AudioEncoding encoding() const { return format_.encoding; }
    int channels() const { return format_.channels; }
    int frequency() const { return format_.frequency; }
    // Sample frames per channel.
    std::int64_t samples() const { return format_.samples; }
    // In seconds; 0 for a format without a rate.
    float length() const;

  private:
    std::string bytes_;
    AudioFormat format_;
};

}  // namespace Engine
