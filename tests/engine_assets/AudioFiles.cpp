/*
 * Builds small WAV and Ogg Vorbis files as byte strings, with enough valid structure for headers
 * and lengths to be read but filler in place of real audio. PutLe writes the numbers of both
 * formats; RiffChunk and OggPage frame the content, and MakeWav and MakeOggVorbis assemble whole
 * files from them.
 */
#include "tests/engine_assets/AudioFiles.h"

namespace vantle::test {
namespace {

// Writes the lowest byte first whatever the host's byte order, and drops bits above the requested
// width.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

constexpr std::uint8_t kBeginOfStream = 0x02;
constexpr std::uint8_t kEndOfStream = 0x04;
constexpr std::uint32_t kSerial = 0x1234;

}  // namespace

std::string RiffChunk(const std::string& id, const std::string& body) {
    std::string chunk = id;
    // The size leaves out the padding byte: a 3-byte body is declared as 3 but takes 4 bytes.
    PutLe(chunk, body.size(), 4);
    chunk += body;
    if (body.size() % 2) chunk += '\0';
    return chunk;
}

std::string MakeWav(const WavSpec& spec) {
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(spec.channels * spec.bits / 8);
    std::string fmt;
    // The extensible form puts a marker here and moves the real format code into the extension
    // below.
    PutLe(fmt, spec.extensible ? 0xFFFE : spec.format, 2);
    PutLe(fmt, spec.channels, 2);
    PutLe(fmt, spec.rate, 4);
    // Widened before multiplying, so a large rate can't overflow 32 bits.
    PutLe(fmt, std::uint64_t{spec.rate} * blockAlign, 4);
    PutLe(fmt, blockAlign, 2);
    PutLe(fmt, spec.bits, 2);
    if (spec.extensible) {
        PutLe(fmt, 22, 2);         // extension size
        PutLe(fmt, spec.bits, 2);  // valid bits
        PutLe(fmt, 0, 4);          // channel mask
        PutLe(fmt, spec.format, 2);
        // These 14 bytes complete the 16-byte identifier begun by the format code; the explicit
        // length keeps its zero bytes. With 2 + 4 + 16 they make up the 22 declared above.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    const std::string body = "WAVE" + RiffChunk("fmt ", fmt) + spec.chunkBeforeData +
                             RiffChunk("data", std::string(std::size_t{spec.frames} * blockAlign, '\x01'));
    std::string wav = "RIFF";
    // The size counts from "WAVE" on, not the 8 bytes before it.
    PutLe(wav, body.size(), 4);
    return wav + body;
}

std::string VorbisIdentification(std::uint8_t channels, std::uint32_t rate, std::uint8_t blockSizes,
                                 std::uint8_t framing, std::uint32_t version) {
    std::string packet = "\x01vorbis";
    PutLe(packet, version, 4);
    PutLe(packet, channels, 1);
    PutLe(packet, rate, 4);
    PutLe(packet, 0, 4);       // bitrate maximum
    PutLe(packet, 128000, 4);  // bitrate nominal
    PutLe(packet, 0, 4);       // bitrate minimum
    PutLe(packet, blockSizes, 1);
    PutLe(packet, framing, 1);
    return packet;
}

std::string OggPage(std::uint8_t flags, std::int64_t granule, std::uint32_t serial, std::uint32_t sequence,
                    const std::vector<std::string>& packets) {
    std::string lacing;
    std::string body;
    for (const std::string& packet : packets) {
        // A packet's length is a run of 255s closed by a smaller value: 600 gives 255, 255, 90,
        // and exactly 255 gives 255, 0.
        lacing += std::string(packet.size() / 255, '\xFF');
        lacing += static_cast<char>(packet.size() % 255);
        body += packet;
    }
    std::string page = "OggS";
    page += '\0';  // version
    page += static_cast<char>(flags);
    PutLe(page, static_cast<std::uint64_t>(granule), 8);
    PutLe(page, serial, 4);
    PutLe(page, sequence, 4);
    PutLe(page, 0, 4);  // checksum
    // The segment count is a single byte, so a page can hold at most 255 lacing values.
    page += static_cast<char>(lacing.size());
    return page + lacing + body;
}

std::string MakeOggVorbis(std::uint8_t channels, std::uint32_t rate, std::int64_t samples) {
    // The granules run 0, 0, half, -1 and the full count, so a reader that stops early or takes -1
    // as a position gets the wrong length.
    return OggPage(kBeginOfStream, 0, kSerial, 0, {VorbisIdentification(channels, rate)}) +
           OggPage(0, 0, kSerial, 1, {"\x03vorbis comments", std::string(300, '\x05')}) +
           OggPage(0, samples / 2, kSerial, 2, {std::string(200, 'a')}) +
           OggPage(0, -1, kSerial, 3, {std::string(600, 'b')}) +
           OggPage(kEndOfStream, samples, kSerial, 4, {std::string(100, 'c')});
}

}  // namespace vantle::test
