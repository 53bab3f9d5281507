/*
 * Checks what AudioClip reads from WAV and Ogg Vorbis data: encoding, channels, frequency, sample
 * count and length, and the reason given when data is refused. The inputs are built in memory by
 * the helpers in AudioFiles, then cut, altered or given odd values to reach a particular error.
 * Good files are compared field by field, while bad ones go through ExpectRefused, which looks for
 * a fragment of the message.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AudioClip.h"
#include "tests/engine_assets/AudioFiles.h"

namespace vantle::test {
namespace {

using Engine::AssetFormatError;
using Engine::AudioClip;
using Engine::AudioEncoding;

struct WavCase {
    const char* label;
    WavSpec spec;
    int channels;
    int frequency;
    // Counts sample frames and not single values, so stereo does not double it: 11025 at 22050 Hz
    // last 0.5 seconds.
    std::int64_t samples;
    float seconds;
};

TEST(AudioClipTest, WavHeadersGiveFormatAndLength) {
    // The last case puts a chunk with a 3-byte body before the data. Its padding byte must be
    // skipped too, or the data chunk would be looked for one byte early.
    const WavCase cases[] = {
        {"mono 16-bit", {.rate = 44100, .bits = 16, .frames = 44100}, 1, 44100, 44100, 1.0f},
        {"stereo 8-bit", {.channels = 2, .rate = 22050, .bits = 8, .frames = 11025}, 2, 22050, 11025, 0.5f},
        {"float extensible",
         {.format = 3, .channels = 2, .rate = 48000, .bits = 32, .frames = 12000, .extensible = true},
         2,
         48000,
         12000,
         0.25f},
        {"odd chunk before data",
         {.rate = 8000, .frames = 2000, .chunkBeforeData = RiffChunk("LIST", "abc")},
         1,
         8000,
         2000,
         0.25f},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto clip = AudioClip::Decode("beep", MakeWav(c.spec));
        EXPECT_EQ(clip->encoding(), AudioEncoding::Pcm);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_FLOAT_EQ(clip->length(), c.seconds);
        // The clip keeps the whole file, headers included, and not just the samples.
        EXPECT_EQ(clip->bytes().size(), MakeWav(c.spec).size());
    }
}

struct BadCase {
    const char* label;
    std::string bytes;
    const char* message;
};

// Catches just AssetFormatError, so a different exception type fails the test instead of passing
// as a refusal.
void ExpectRefused(const BadCase& c) {
    SCOPED_TRACE(c.label);
    try {
        AudioClip::Decode("bad", c.bytes);
        ADD_FAILURE() << "accepted";
    } catch (const AssetFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

TEST(AudioClipTest, BadWavDataIsRefusedWithTheReason) {
    const std::string wav = MakeWav({.frames = 100});
    // The RIFF header takes 12 bytes and the fmt chunk 8 + 16 = 24, so the data chunk starts at
    // offset 36.
    std::string noData = wav.substr(0, 36);  // RIFF header and fmt chunk only
    std::string dataTooLong = wav;
    // Byte 40 is the lowest byte of the data chunk's size, which follows its 4-byte id at 36.
    dataTooLong[40] = '\xFF';  // the data chunk declares more than the file holds
    const WavSpec adpcm{.format = 2, .bits = 4, .frames = 10};
    const WavSpec silent{.channels = 0, .frames = 10};
    // The explicit length of 12 keeps the zero bytes of the literal, which would otherwise end the
    // string early. Cutting the file at 30 leaves 10 of the 16 bytes that the fmt chunk at offset
    // 12 declares.
    const BadCase cases[] = {
        {"empty", "", "not a WAV or Ogg Vorbis file"},
        {"riff without wave", std::string("RIFF\x04\0\0\0AVI ", 12), "not a WAV or Ogg Vorbis file"},
        {"fmt chunk cut short", wav.substr(0, 30), "chunk at offset 12 is truncated"},
        {"no data chunk", noData, "no \"data\" chunk"},
        {"data longer than the file", dataTooLong, "chunk at offset 36 is truncated"},
        {"compressed encoding", MakeWav(adpcm), "unsupported WAV encoding 2"},
        {"zero channels", MakeWav(silent), "zero channels"},
    };
    for (const BadCase& c : cases) ExpectRefused(c);
}

TEST(AudioClipTest, OggVorbisLengthComesFromTheLastGranule) {
    const auto clip = AudioClip::Decode("music", MakeOggVorbis(2, 44100, 88200));
    // The earlier pages carry half the count and -1, so 88200 is found only by using the last
    // page.
    EXPECT_EQ(clip->encoding(), AudioEncoding::Vorbis);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 88200);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
}

TEST(AudioClipTest, PagesOfAnotherStreamDoNotCount) {
    // The extra page comes last and has a far larger granule, but its serial number differs, so it
    // must not replace 11025.
    const std::string ogg =
        MakeOggVorbis(1, 22050, 11025) + OggPage(0x02, 999999, 0x9999, 0, {VorbisIdentification(1, 8000)});
    EXPECT_EQ(AudioClip::Decode("music", ogg)->samples(), 11025);
}

TEST(AudioClipTest, BadOggDataIsRefusedWithTheReason) {
    const std::string good = MakeOggVorbis(2, 44100, 1000);
    // Wraps one packet in a page that begins a stream by default, so a case varies the packet
    // alone or clears the flag.
    const auto firstPage = [](const std::string& packet, std::uint8_t flags = 0x02) {
        return OggPage(flags, 0, 1, 0, {packet});
    };
    // A page header with one lacing byte takes 28 bytes. A cut at 40 therefore leaves a readable
    // header with a short body, while a cut at 20 ends inside the header, and the two give
    // different errors. 0x8B exchanges the two halves of the usual 0xB8, which makes the first
    // block size larger than the second.
    const BadCase cases[] = {
        {"identification page cut", good.substr(0, 40), "Ogg page at offset 0 is truncated"},
        {"header cut", good.substr(0, 20), "no Ogg page at offset 0"},
        {"later page cut", good.substr(0, good.size() - 10), "is truncated"},
        {"not the first page of a stream", firstPage(VorbisIdentification(2, 44100), 0),
         "does not begin a stream"},
        {"opus", firstPage(std::string("OpusHead") + std::string(11, '\x01')),
         "Opus streams are not supported"},
        {"not vorbis", firstPage(std::string(30, 'x')), "not a Vorbis identification header"},
        {"short identification", firstPage(VorbisIdentification(2, 44100).substr(0, 20)),
         "not a Vorbis identification header"},
        {"vorbis version", firstPage(VorbisIdentification(2, 44100, 0xB8, 1, 1)),
         "unsupported Vorbis version 1"},
        {"zero channels", firstPage(VorbisIdentification(0, 44100)), "zero channels"},
        {"zero rate", firstPage(VorbisIdentification(2, 0)), "zero channels or rate"},
        {"block sizes swapped", firstPage(VorbisIdentification(2, 44100, 0x8B)), "bad block sizes"},
        {"framing bit clear", firstPage(VorbisIdentification(2, 44100, 0xB8, 0)), "framing"},
    };
    for (const BadCase& c : cases) ExpectRefused(c);
}

}  // namespace
}  // namespace vantle::test
