/*
 * Recognises an audio file by its content, reads its format from the headers and keeps the
 * undecoded bytes beside it.
 */
#include "engine/assets/AudioClip.h"

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/ByteReader.h"
#include "engine/assets/OggVorbisParser.h"
#include "engine/assets/WavParser.h"

namespace Engine {

AudioClip::AudioClip(std::string name, std::string bytes, AudioFormat format)
    : Object(std::move(name)), bytes_(std::move(bytes)), format_(format) {}

std::span<const std::uint8_t> AudioClip::bytes() const {
    return AsBytes(bytes_);
}

float AudioClip::length() const {
    if (format_.frequency <= 0) return 0;
    // Divides in double, because a float cannot hold large sample counts exactly: 66150 samples at
    // 44100 per second give 1.5.
    return static_cast<float>(static_cast<double>(format_.samples) / format_.frequency);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string bytes) {
    // A view into bytes, so parsing must finish before bytes is moved into the clip.
    const std::span<const std::uint8_t> data = AsBytes(bytes);
    AudioFormat format;
    if (WavParser::Recognises(data))
        format = WavParser::Parse(data);
    else if (OggVorbisParser::Recognises(data))
        format = OggVorbisParser::Parse(data);
    else
        throw AssetFormatError("not a WAV or Ogg Vorbis file");
    return std::make_shared<AudioClip>(std::move(name), std::move(bytes), format);
}

}  // namespace Engine
