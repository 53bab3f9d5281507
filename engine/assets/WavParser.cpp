/*
 * Walks the chunk list of a RIFF/WAVE file in memory and derives the channels, rate and frame
 * count from chunk headers, without looking at the samples. Parse steps from chunk to chunk,
 * passes the "fmt " body to ReadFmt and remembers the size of "data", where the walk ends. Nothing
 * is kept between calls, and each failure is thrown as an AssetFormatError.
 */
#include "engine/assets/WavParser.h"

#include <fmt/format.h>

#include <optional>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/ByteReader.h"

namespace Engine {
namespace {

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint32_t kMinFmtSize = 16;
constexpr std::uint32_t kExtensibleFmtSize = 40;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kSubFormatOffset = 24;  // inside the fmt chunk's body

struct FmtChunk {
    int channels;
    int frequency;
    int blockAlign;
};

FmtChunk ReadFmt(const ByteReader& in, std::size_t body, std::uint32_t size) {
    if (size < kMinFmtSize) throw AssetFormatError("WAV \"fmt \" chunk too short");
    std::uint16_t format = in.U16(body);
    // The extensible layout stores the actual encoding deeper in the body, so the tag is replaced
    // before the check below and both layouts share it.
    if (format == kFormatExtensible) {
        if (size < kExtensibleFmtSize) throw AssetFormatError("WAV extensible \"fmt \" chunk too short");
        format = in.U16(body + kSubFormatOffset);
    }
    if (format != kFormatPcm && format != kFormatFloat) {
        throw AssetFormatError(fmt::format("unsupported WAV encoding {}", format));
    }
    const FmtChunk chunk{in.U16(body + 2), static_cast<int>(in.U32(body + 4)), in.U16(body + 12)};
    const int bits = in.U16(body + 14);
    // A rate above 2147483647 turns negative in the cast to int and is refused here together with
    // zero.
    if (chunk.channels == 0 || chunk.frequency <= 0 || chunk.blockAlign == 0 || bits == 0) {
        throw AssetFormatError("WAV format with zero channels, rate, block size or sample size");
    }
    return chunk;
}

}  // namespace

bool WavParser::Recognises(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    return in.Matches(0, "RIFF") && in.Matches(8, "WAVE");
}

AudioFormat WavParser::Parse(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    if (in.size() < kRiffHeaderSize || !Recognises(bytes)) throw AssetFormatError("not a RIFF/WAVE file");
    std::optional<FmtChunk> format;
    std::optional<std::uint32_t> dataSize;
    std::size_t at = kRiffHeaderSize;
    // The first "data" chunk ends the walk, so a "fmt " chunk placed after it is not seen. Fewer
    // than 8 trailing bytes also end it, without an error.
    while (!dataSize && in.Has(at, kChunkHeaderSize)) {
        const std::uint32_t size = in.U32(at + 4);
        const std::size_t body = at + kChunkHeaderSize;
        if (!in.Has(body, size)) {
            throw AssetFormatError(
                fmt::format("WAV chunk at offset {} is truncated ({} bytes declared)", at, size));
        }
        if (in.Matches(at, "fmt "))
            format = ReadFmt(in, body, size);
        else if (in.Matches(at, "data"))
            dataSize = size;
        // A 16-byte "fmt " at offset 12 has its body at 20 and leads to 36; a 5-byte chunk there
        // leads to 44 + 5 + 1 = 50.
        at = body + size + (size & 1u);  // chunks are padded to an even size
    }
    if (!format) throw AssetFormatError("WAV file has no \"fmt \" chunk before its data");
    if (!dataSize) throw AssetFormatError("WAV file has no \"data\" chunk");
    // The division drops an incomplete last frame: 10 bytes with a block size of 4 give 2 frames.
    // ReadFmt has already refused a block size of zero.
    return {AudioEncoding::Pcm, format->channels, format->frequency,
            static_cast<std::int64_t>(*dataSize / static_cast<std::uint32_t>(format->blockAlign))};
}

}  // namespace Engine
