#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantle::test {

// Small audio files written byte by byte, so that the parsers meet real layouts.
struct WavSpec {
    std::uint16_t format = 1;  // 1 PCM, 3 float
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::uint32_t frames = 0;
    bool extensible = false;        // format tag 0xFFFE with `format` as the sub-format
    std::string chunkBeforeData{};  // a whole extra chunk ("LIST" ...), written between fmt and data
};

std::string MakeWav(const WavSpec& spec);
// A RIFF chunk: id, size, body and the pad byte of an odd size.
std::string RiffChunk(const std::string& id, const std::string& body);

// The Vorbis identification header packet (30 bytes).
std::string VorbisIdentification(std::uint8_t channels, std::uint32_t rate, std::uint8_t blockSizes = 0xB8,
                                 std::uint8_t framing = 1, std::uint32_t version = 0);
// One Ogg page holding whole packets (checksum left zero).
std::string OggPage(std::uint8_t flags, std::int64_t granule, std::uint32_t serial, std::uint32_t sequence,
                    const std::vector<std::string>& packets);
// A stream: identification page, a comment/setup page, then audio pages ending at `samples`.
std::string MakeOggVorbis(std::uint8_t channels, std::uint32_t rate, std::int64_t samples);

}  // namespace vantle::test
