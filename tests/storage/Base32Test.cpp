// Base-32: the RFC 4648 alphabet against Python's base64, then our own alphabet and the range rules.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "shell/storage/Base32.h"
#include "shell/storage/Base32Host.h"
#include "tests/storage/Subprocess.h"

namespace {

// Compares two routes to Base32 text and the way back from it. The buffer route turns bytes into
// symbol values 0 to 31, maps these to characters in place and leaves the padding to the caller,
// while the host route does it all in one call. An outside reference fixes the bit order and
// padding, and then round trips cover the built-in alphabet. Bad input to an encoder or decoder
// shows as -1, 0, false or an empty result, so the tests check return values; a bad alphabet
// throws when it is constructed.
const Base32Alphabet kRfc4648("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");

// Writes the high half of each byte first, so 0xA9 becomes "a9". Python's bytes.fromhex reads the
// same order.
std::string Hex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Base32's buffer steps, as a text: encode, map, pad.
std::string BufferEncode(const Bytes& input, const Base32Alphabet& alphabet) {
    // The buffer gets exactly the predicted length, so the count check below also proves the
    // length formula.
    Bytes out(static_cast<std::size_t>(Base32::GetEncode32Length(static_cast<int>(input.size()))));
    const int count = Base32::Encode(&input, 0, static_cast<int>(input.size()), &out, 0);
    EXPECT_EQ(count, static_cast<int>(out.size()));
    // Until this step the buffer holds symbol values, not text. Mapping works in place on the same
    // bytes.
    EXPECT_TRUE(Base32::MapAlphabet(&out, 0, count, alphabet));
    std::string text(out.begin(), out.end());
    // Rounds up to a whole group of eight: 6 bytes give 10 symbols, (10 + 7) / 8 * 8 is 16, so six
    // '=' are added.
    text.resize((text.size() + 7) / 8 * 8, '=');
    return text;
}

TEST(Base32Test, WithTheRfcAlphabetItMatchesPython) {
    std::vector<Bytes> inputs;
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(32);
    // Five bytes fill eight symbols, so lengths 1 to 12 meet each possible remainder and padding
    // length. Length 0 must stay out: the script's split() drops empty lines, and the answers
    // would no longer line up with the inputs.
    for (int length = 1; length <= 12; ++length) {
        Bytes bytes(static_cast<std::size_t>(length));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        inputs.push_back(bytes);
    }
    // 512 bits make 102 full symbols of value 31 and one last symbol with two bits, 103 in all,
    // plus one '='.
    inputs.push_back(Bytes(64, 0xFF));
    inputs.push_back(Bytes{'f', 'o', 'o', 'b', 'a', 'r'});
    std::string hexLines;
    for (const Bytes& input : inputs) hexLines += Hex(input) + "\n";
    const vantle::test::ProcessResult python =
        vantle::test::RunProcess({"python3", "-c",
                                  "import base64, sys\n"
                                  "for line in sys.stdin.read().split():\n"
                                  "    print(base64.b32encode(bytes.fromhex(line)).decode())\n"},
                                 hexLines);
    ASSERT_EQ(python.exitCode, 0) << python.err;

    // Python prints one line per input in the order given, so the two sequences are read in step.
    std::istringstream expected(python.out);
    for (const Bytes& input : inputs) {
        std::string line;
        ASSERT_TRUE(std::getline(expected, line));
        SCOPED_TRACE(Hex(input));
        EXPECT_EQ(Base32Host::ToBase32String(input, true, kRfc4648), line);
        EXPECT_EQ(BufferEncode(input, kRfc4648), line);
        EXPECT_EQ(Base32Host::ToByteArray(line, kRfc4648), input);
    }
    // The literal below belongs to "foobar", so that input has to stay the last one added.
    EXPECT_EQ(inputs.back().size(), 6u);
    EXPECT_EQ(Base32Host::ToBase32String(inputs.back(), true, kRfc4648), "MZXW6YTBOI======");
}

TEST(Base32Test, OurAlphabet) {
    const std::string_view chars = Base32Alphabet::kGameCharacters;
    EXPECT_EQ(chars.size(), 32u);
    for (const char c : chars) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '2' && c <= '9')) << c;
    EXPECT_NO_THROW(Base32Alphabet{chars}) << "32 distinct characters";
    // This string has the right length of 32 but holds A twice, which would make decoding
    // ambiguous.
    EXPECT_THROW(Base32Alphabet("ABCDEFGHJKLMNPQRSTUVWXYZ2345678A"), std::invalid_argument);

    // 32 bits need seven symbols, as six carry only 30, so even zero gets its full width.
    EXPECT_EQ(Base32::Encode(0), std::string(7, chars[0]));
    EXPECT_EQ(Base32::Encode(0, true), std::string(7, chars[0]) + "=");
    for (const std::int32_t value : {0, 1, -1, 123456789, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(value);
        const std::string text = Base32::Encode(value, true);
        EXPECT_EQ(Base32::Decode(text), value);
        EXPECT_EQ(Base32Host::Decode(Base32Host::Encode(value)), value);
        // The unsigned copy makes the shifts plain bit moves for negative values too. The number
        // is encoded low byte first: 123456789 is 0x075BCD15 and gives 15 CD 5B 07.
        const auto bits = static_cast<std::uint32_t>(value);
        const Bytes bytes{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
        EXPECT_EQ(Base32Host::ToBase32String(bytes), text);
    }
}

TEST(Base32Test, DecodingRefusesWhatItCannotRead) {
    const std::string seven = Base32::Encode(987654);
    std::string lower = seven;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A refused text gives 0, which is also what an encoded zero gives, so the result alone does
    // not tell them apart.
    EXPECT_EQ(Base32::Decode(lower), 0) << "letter case counts for Base32";
    EXPECT_EQ(Base32Host::Decode(lower), 987654) << "Base32Host upper-cases first";
    EXPECT_EQ(Base32::Decode(seven.substr(0, 6) + "1"), 0) << "1 is not in the alphabet";
    // Three symbols carry 15 bits, which hold only one whole byte.
    EXPECT_EQ(Base32::Decode(seven.substr(0, 3)), 0) << "fewer than 4 bytes";
    EXPECT_EQ(Base32Host::Decode(seven.substr(0, 3)), 0);
    EXPECT_TRUE(Base32Host::ToByteArray(seven.substr(0, 6) + "0").empty());
    EXPECT_EQ(Base32Host::DecodeFromBase32String(Base32Host::EncodeAsBase32String("h\xC3\xA9llo")),
              "h\xC3\xA9llo");
    EXPECT_EQ(Base32Host::EncodeAsBase32String(""), "");
}

TEST(Base32Test, BufferRangesAreChecked) {
    // Five bytes need eight symbols, exactly the size of the output, so moving the output start by
    // one is already too much.
    const Bytes five(5, 1);
    Bytes out(8);
    // A start equal to the size is valid when the length is 0, on both sides. One step further is
    // refused even for an empty range.
    const struct {
        const char* what;
        const Bytes* input;
        int start;
        int length;
        Bytes* output;
        int outputStart;
        int result;
    } cases[] = {
        {"whole", &five, 0, 5, &out, 0, 8},
        {"empty range", &five, 5, 0, &out, 8, 0},
        {"null input", nullptr, 0, 5, &out, 0, -1},
        {"null output", &five, 0, 5, nullptr, 0, -1},
        {"negative start", &five, -1, 5, &out, 0, -1},
        {"start past the end", &five, 6, 0, &out, 0, -1},
        {"range past the end", &five, 1, 5, &out, 0, -1},
        {"negative length", &five, 0, -1, &out, 0, -1},
        {"output too small", &five, 0, 5, &out, 1, -1},
        {"negative output start", &five, 0, 1, &out, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base32::Encode(c.input, c.start, c.length, c.output, c.outputStart), c.result) << c.what;
    }
    Bytes symbols{1, 2, 32};
    Bytes bytes(1);
    // Two symbols are 10 bits: one byte comes out, and the two bits left over are no error.
    EXPECT_EQ(Base32::Decode(&symbols, 0, 2, &bytes, 0), 1);
    EXPECT_EQ(Base32::Decode(&symbols, 0, 3, &bytes, 0), -1) << "32 is no symbol value";
    EXPECT_EQ(Base32::Decode(&symbols, 0, 2, nullptr, 0), -1);
    EXPECT_FALSE(Base32::MapAlphabet(&symbols, 0, 3));
    EXPECT_EQ(symbols, (Bytes{1, 2, 32})) << "nothing changes on failure";
    EXPECT_TRUE(Base32::MapAlphabet(&symbols, 0, 2));
    // The first two entries are characters by now but the third is still 32, so the whole call is
    // refused. The next call succeeds only because this one left them alone.
    EXPECT_FALSE(Base32::UnmapAlphabet(&symbols, 0, 3));
    EXPECT_TRUE(Base32::UnmapAlphabet(&symbols, 0, 2));
    EXPECT_EQ(symbols, (Bytes{1, 2, 32}));
    // A null buffer is refused even when there is nothing to map.
    EXPECT_FALSE(Base32::MapAlphabet(nullptr, 0, 0));
    EXPECT_FALSE(Base32::UnmapAlphabet(&symbols, 2, 2));
    // Encoding rounds up, 32 bits to 7 symbols, and decoding rounds down, 35 bits to 4 bytes.
    EXPECT_EQ(Base32::GetEncode32Length(4), 7);
    EXPECT_EQ(Base32::GetDecode32Length(7), 4);
}

}  // namespace
