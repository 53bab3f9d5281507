/*
 * Works out the format of an Ogg Vorbis file from its page structure alone. Parse checks the
 * identification header in the first page, then walks the whole file, each page's size giving the
 * offset of the next. ReadPage does the bounds checks for both steps, so a cut or foreign page
 * ends the parse with AssetFormatError.
 */
#include "engine/assets/OggVorbisParser.h"

#include <fmt/format.h>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/ByteReader.h"

namespace Engine {
namespace {

constexpr std::size_t kPageHeaderSize = 27;
constexpr std::uint8_t kBeginOfStream = 0x02;
constexpr std::size_t kIdentificationSize = 30;
// Block sizes are powers of two, here from 2^6 = 64 to 2^13 = 8192 samples.
constexpr int kMinBlockSizeExponent = 6;
constexpr int kMaxBlockSizeExponent = 13;

struct Page {
    std::uint8_t flags;
    std::uint64_t granule;
    std::uint32_t serial;
    std::size_t body;  // offset of the first packet byte
    std::size_t bodySize;
    std::size_t firstPacketSize;  // up to the first lacing value below 255 (or the page end)
};

Page ReadPage(const ByteReader& in, std::size_t at) {
    if (!in.Has(at, kPageHeaderSize) || !in.Matches(at, "OggS")) {
        throw AssetFormatError(fmt::format("no Ogg page at offset {}", at));
    }
    if (in.U8(at + 4) != 0) throw AssetFormatError(fmt::format("unknown Ogg page version at offset {}", at));
    const std::size_t segments = in.U8(at + 26);
    if (!in.Has(at + kPageHeaderSize, segments)) {
        throw AssetFormatError(fmt::format("Ogg page at offset {} is truncated", at));
    }
    Page page{in.U8(at + 5), in.U64(at + 6), in.U32(at + 14), at + kPageHeaderSize + segments, 0, 0};
    bool packetEnded = false;
    // The lacing values add up to the body size, and the first one below 255 ends the first
    // packet: 255, 45, 30 gives firstPacketSize 300 and bodySize 330.
    for (std::size_t i = 0; i < segments; ++i) {
        const std::uint8_t lace = in.U8(at + kPageHeaderSize + i);
        page.bodySize += lace;
        if (!packetEnded) page.firstPacketSize += lace;
        packetEnded = packetEnded || lace < 255;
    }
    // Once this holds, callers can read the body and step past it without further bounds checks.
    if (!in.Has(page.body, page.bodySize))
        throw AssetFormatError(fmt::format("Ogg page at offset {} is truncated", at));
    return page;
}

AudioFormat ReadIdentification(const ByteReader& in, const Page& first) {
    // Tested ahead of the Vorbis check so that Opus files get a message of their own.
    if (in.Matches(first.body, "OpusHead")) throw AssetFormatError("Ogg Opus streams are not supported");
    // A first packet of 30 bytes covers the highest offset read below, p + 29.
    if (first.firstPacketSize < kIdentificationSize || in.U8(first.body) != 1 ||
        !in.Matches(first.body + 1, "vorbis")) {
        throw AssetFormatError("first Ogg packet is not a Vorbis identification header");
    }
    const std::size_t p = first.body;
    if (in.U32(p + 7) != 0)
        throw AssetFormatError(fmt::format("unsupported Vorbis version {}", in.U32(p + 7)));
    const int channels = in.U8(p + 11);
    const std::uint32_t rate = in.U32(p + 12);
    // One byte holds both exponents, the small one in the low half: 0xB8 means 2^8 = 256 and 2^11
    // = 2048.
    const int smallBlock = in.U8(p + 28) & 0x0F;
    const int largeBlock = in.U8(p + 28) >> 4;
    if (channels == 0 || rate == 0 || rate > 0x7FFFFFFFu)
        throw AssetFormatError("Vorbis header with zero channels or rate");
    // Two outer limits are enough, since small <= large brings both exponents into the range.
    if (smallBlock < kMinBlockSizeExponent || largeBlock > kMaxBlockSizeExponent || smallBlock > largeBlock ||
        (in.U8(p + 29) & 1u) == 0) {
        throw AssetFormatError("Vorbis identification header has bad block sizes or framing");
    }
    return {AudioEncoding::Vorbis, channels, static_cast<int>(rate), 0};
}

}  // namespace

bool OggVorbisParser::Recognises(std::span<const std::uint8_t> bytes) {
    return ByteReader(bytes).Matches(0, "OggS");
}

AudioFormat OggVorbisParser::Parse(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    const Page first = ReadPage(in, 0);
    if ((first.flags & kBeginOfStream) == 0) throw AssetFormatError("first Ogg page does not begin a stream");
    AudioFormat format = ReadIdentification(in, first);
    // The last granule position of the stream is its length in sample frames; -1 marks a page
    // on which no packet ends.
    for (std::size_t at = 0; at < in.size();) {
        // The walk reads the first page again, so a file of a single page gets its length too.
        const Page page = ReadPage(in, at);
        const auto granule = static_cast<std::int64_t>(page.granule);
        // Pages of other streams in the file are stepped over, and a later page overwrites the
        // length from an earlier one.
        if (page.serial == first.serial && granule >= 0) format.samples = granule;
        // Each step is at least the 27 header bytes, so the loop ends. Trailing bytes that form no
        // page make ReadPage throw.
        at = page.body + page.bodySize;
    }
    return format;
}

}  // namespace Engine
