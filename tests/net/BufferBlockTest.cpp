/*
 * Checks the byte block used for network data, the reader and writer cursors that work on it, the
 * cursors over raw native memory, and the named text encodings. A block keeps its held byte count
 * apart from its capacity, and much of the testing is about how the two move. Cursors need Init
 * before use and share one block, so bytes appended by a writer become readable through a reader
 * set up earlier. Refused calls are expected to leave counts, positions and content as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "shell/net/BufferBlock.h"
#include "shell/net/BufferBlockReader.h"
#include "shell/net/BufferBlockWriter.h"
#include "shell/net/IntPtrReader.h"
#include "shell/net/IntPtrWriter.h"
#include "shell/net/TextEncoding.h"

using NetLib::BufferBlock;

namespace {

// Bytes count up from first and wrap after 255, so a byte's value tells which position it was
// copied from. Filled(2, 9) gives 9, 10.
std::vector<std::uint8_t> Filled(std::size_t n, std::uint8_t first = 0) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

}  // namespace

TEST(BufferBlockTest, GrowsInPowersOfTwoFrom1024AndKeepsContent) {
    struct Case {
        int before;
        int append;
        int capacity;
    };
    // Capacity is the smallest power of two, from 1024 up, that fits the total: 1000 + 100 = 1100
    // needs 2048, 4096 fits exactly, and 4000 + 97 = 4097 is one too many, giving 8192.
    for (const Case& c : {Case{0, 1, 1024}, Case{0, 1025, 2048}, Case{1000, 100, 2048}, Case{0, 4096, 4096},
                          Case{4000, 97, 8192}}) {
        BufferBlock block;
        const auto head = Filled(static_cast<std::size_t>(c.before), 7);
        block.AppendData(head);
        block.AppendData(Filled(static_cast<std::size_t>(c.append), 100));
        EXPECT_EQ(block.capacity(), c.capacity) << c.before << " + " << c.append;
        ASSERT_EQ(block.Bytes(), c.before + c.append);
        EXPECT_TRUE(std::equal(head.begin(), head.end(), block.content().begin()));
        // The appended data starts with 100, so this value at index before shows that it follows
        // the head with no gap or overlap.
        EXPECT_EQ(block.content()[static_cast<std::size_t>(c.before)], 100);
    }
}

TEST(BufferBlockTest, ResetKeepsStorageUpToTheCeiling) {
    struct Case {
        int capacity;
        int max;
        bool kept;
    };
    // Storage equal to the ceiling is kept and storage above it is dropped: 16384 against 8192
    // goes, and with a ceiling of 0 even 1024 goes.
    for (const Case& c :
         {Case{8192, 8192, true}, Case{16384, 8192, false}, Case{1024, 0, false}, Case{2048, 2048, true}}) {
        BufferBlock block;
        block.Hold(c.capacity);
        block.Commit(10);
        block.Reset(c.max);
        EXPECT_EQ(block.Bytes(), 0);
        // hasData tells whether storage exists, not whether bytes are held: it can be true while
        // Bytes() is 0.
        EXPECT_EQ(block.hasData(), c.kept) << c.capacity << " / " << c.max;
    }
}

TEST(BufferBlockTest, SizedConstructorHoldsThatManyZeroBytes) {
    BufferBlock block(16);
    // The size given here counts as held content, unlike Hold, which reserves room and leaves
    // Bytes() alone.
    EXPECT_EQ(block.Bytes(), 16);
    for (std::uint8_t b : block.content()) EXPECT_EQ(b, 0);
}

TEST(BufferBlockTest, TextRoundTripsAsUtf8) {
    BufferBlock block;
    block.SetData("h\xc3\xa9llo");
    block.AppendData(" w\xc3\xb6rld");
    EXPECT_EQ(block.GetString(), "h\xc3\xa9llo w\xc3\xb6rld");
    // Sizes are in bytes, not characters: the accented letters take two each, so 6 + 7 = 13.
    EXPECT_EQ(block.Bytes(), 13);
    block.Clear();
    EXPECT_EQ(block.GetString(), "");
    EXPECT_TRUE(block.hasData());
}

TEST(BufferBlockTest, OutOfRangeSizesAreRefused) {
    const auto four = Filled(4);
    BufferBlock block;
    // The count may not exceed the four bytes supplied.
    EXPECT_THROW(block.SetData(four, 5), std::out_of_range);
    EXPECT_THROW(block.SetData(four, -1), std::out_of_range);
    EXPECT_THROW(block.AppendData(four, 5), std::out_of_range);
    EXPECT_THROW(block.Hold(-1), std::out_of_range);
    EXPECT_THROW(BufferBlock(-3), std::out_of_range);
    EXPECT_THROW(block.Hold(BufferBlock::kMaxCapacity + 1), std::out_of_range);
    block.Hold(10);
    // Commit is bounded by the real capacity, which may be larger than the 10 asked for, so the
    // test takes the limit from the block.
    EXPECT_THROW(block.Commit(block.capacity() + 1), std::out_of_range);
    EXPECT_EQ(block.Bytes(), 0);
}

TEST(BufferBlockCursorTest, MessageIdIsLittleEndianBothWays) {
    BufferBlock block;
    BufferBlockWriter writer;
    writer.Init(&block);
    writer.writeMessageId(0x0102030405060708ull);
    writer.write(std::array<std::uint8_t, 2>{0xaa, 0xbb});
    EXPECT_EQ(writer.GetTotalWrite(), 10);
    // The lowest byte, 0x08, goes first. The id fills eight bytes and the two array bytes follow,
    // hence the total of 10.
    const std::vector<std::uint8_t> expected = {8, 7, 6, 5, 4, 3, 2, 1, 0xaa, 0xbb};
    EXPECT_EQ(std::vector<std::uint8_t>(block.content().begin(), block.content().end()), expected);

    BufferBlockReader reader;
    reader.Init(&block);
    EXPECT_EQ(reader.readMessageId(), 0x0102030405060708ull);
    EXPECT_EQ(reader.GetLeftLength(), 2);
    EXPECT_FALSE(reader.End());
}

TEST(BufferBlockCursorTest, ReadRefusesShortAndNegativeCountsWithoutConsuming) {
    BufferBlock block;
    block.AppendData(Filled(5, 1));
    BufferBlockReader reader;
    reader.Init(&block);
    ASSERT_TRUE(reader.read(0).has_value());
    // Reading zero bytes succeeds with an empty vector, which is distinct from the empty optional
    // that means refusal.
    EXPECT_TRUE(reader.read(0)->empty());
    EXPECT_EQ(reader.read(2), (std::vector<std::uint8_t>{1, 2}));
    // Three bytes are left, so a request for four is refused whole; no partial result is handed
    // out.
    EXPECT_FALSE(reader.read(4).has_value());
    EXPECT_FALSE(reader.read(-1).has_value());
    EXPECT_EQ(reader.GetTotalRead(), 2);
    // An id needs eight bytes. This call has no optional to return, so a shortage is thrown.
    EXPECT_THROW(reader.readMessageId(), std::out_of_range);
    // Getting 3, 4, 5 here proves that none of the refused reads moved the cursor.
    EXPECT_EQ(reader.read(3), (std::vector<std::uint8_t>{3, 4, 5}));
    EXPECT_TRUE(reader.End());
}

TEST(BufferBlockCursorTest, ClearedCursorsRefuseWork) {
    BufferBlockReader reader;
    BufferBlockWriter writer;
    // Neither cursor has been given a block by Init yet, which is a logic error and not a range
    // error.
    EXPECT_THROW(reader.GetLeftLength(), std::logic_error);
    EXPECT_THROW(writer.writeMessageId(1), std::logic_error);
}

TEST(IntPtrTest, WriterCopiesUpToItsRoomFromTheOffset) {
    const auto source = Filled(100);
    std::array<std::uint8_t, 64> native{};
    NetLib::IntPtrWriter writer;
    writer.Set(native.data(), 50);
    // The last argument is an end index, not a count: 10 to 100 offers 90 bytes, and the room of
    // 50 cuts that down.
    EXPECT_EQ(writer.Write(source, 10, 100), 50);
    EXPECT_EQ(native[0], 10);
    EXPECT_EQ(native[49], 59);
    // The array is longer than the room declared in Set, so this untouched zero shows that the
    // writer stopped at 50.
    EXPECT_EQ(native[50], 0);
    // Another 10 bytes fit although the first call used all the room, so calls do not use the room
    // up.
    EXPECT_EQ(writer.Write(source, 90, 100), 10);
    EXPECT_EQ(writer.Length(), 50);
    EXPECT_THROW(writer.Write(source, 0, 101), std::out_of_range);
    EXPECT_THROW(writer.Write(source, 20, 10), std::out_of_range);
    EXPECT_THROW(writer.Write(source, -1, 10), std::out_of_range);
}

TEST(IntPtrTest, ReaderAdvancesAndStaysInsideBothBuffers) {
    const auto native = Filled(10);
    std::array<std::uint8_t, 8> out{};
    NetLib::IntPtrReader reader;
    reader.Set(native.data(), 10);
    // Arguments are the destination offset and the count: native bytes 0 to 3 land in out[2] to
    // out[5]. The next read goes on from native byte 4.
    reader.Read(out, 2, 4);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[5], 3);
    reader.Read(out, 0, 2);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(reader.left(), 4);
    EXPECT_THROW(reader.Read(out, 0, 5), std::out_of_range);  // more than the native data left
    EXPECT_THROW(reader.Read(out, 6, 3), std::out_of_range);  // past the destination
    EXPECT_THROW(reader.Read(out, -1, 1), std::out_of_range);
    EXPECT_EQ(reader.left(), 4);
}

TEST(BufferBlockTest, EnlargeBelowTheHeldBytesIsRefusedAndKeepsThem) {
    const std::vector<std::uint8_t> content = Filled(2000);
    BufferBlock block(content, 2000);
    // Shrinking below the 2000 held bytes would lose data, so it throws. Asking for exactly 2000
    // is allowed.
    EXPECT_THROW(block.Enlarge(10), std::out_of_range);
    EXPECT_EQ(block.Bytes(), 2000);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), block.content().begin()));
    block.Enlarge(2000);
    EXPECT_EQ(block.capacity(), 2048);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), block.content().begin()));
}

TEST(BufferBlockTest, CursorsKeepASharedBlockUntilTheyLetGo) {
    auto block = std::make_shared<BufferBlock>(Filled(4), 4);
    const std::weak_ptr<BufferBlock> watch = block;
    BufferBlockReader reader;
    BufferBlockWriter writer;
    reader.Init(block);
    // After the move the test holds no owning pointer, so the two cursors alone keep the block
    // alive.
    writer.Init(std::move(block));
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(writer.write(Filled(2, 9)));
    // The reader was set up when the block had 4 bytes, yet it reads all 6: it follows the block's
    // current size.
    EXPECT_EQ(reader.read(6), (std::vector<std::uint8_t>{0, 1, 2, 3, 9, 10}));
    writer.Clear();
    EXPECT_FALSE(watch.expired());
    BufferBlock borrowed;
    reader.Init(&borrowed);  // a new block lets go of the kept one
    EXPECT_TRUE(watch.expired());
}

TEST(TextEncodingTest, EncodesAndDecodesTheNamedEncodings) {
    using NetLib::TextEncoding;
    struct Case {
        const char* name;
        std::string text;  // UTF-8
        std::vector<std::uint8_t> bytes;
        std::string decoded;  // what the bytes read back as
    };
    const std::string euro = "\xE2\x82\xAC";
    const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair in UTF-16
    // Names are accepted in differing case and with an underscore. Characters outside ASCII or
    // Latin-1 become '?', so decoded differs from text there. The euro sign U+20AC is AC 20 in
    // little-endian order, and the clef is the pair D834 DD1E.
    for (const Case& c : {
             Case{"UTF-8", "h\xC3\xA9" + euro, {'h', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, "h\xC3\xA9" + euro},
             Case{"ascii", "h\xC3\xA9", {'h', '?'}, "h?"},
             Case{"UTF-16LE", "h" + euro, {'h', 0, 0xAC, 0x20}, "h" + euro},
             Case{"Unicode", clef, {0x34, 0xD8, 0x1E, 0xDD}, clef},
             Case{"utf_16be", "h" + clef, {0, 'h', 0xD8, 0x34, 0xDD, 0x1E}, "h" + clef},
             Case{"Latin-1", "h\xC3\xA9" + euro, {'h', 0xE9, '?'}, "h\xC3\xA9?"},
             Case{"ISO-8859-1", "", {}, ""},
         }) {
        const TextEncoding encoding = TextEncoding::Named(c.name);
        EXPECT_EQ(encoding.Encode(c.text), c.bytes) << c.name;
        EXPECT_EQ(encoding.Decode(c.bytes), c.decoded) << c.name;
    }
    // Malformed input reads as U+FFFD: a lone surrogate, an odd trailing byte; ASCII marks high bytes.
    const std::string replacement = "\xEF\xBF\xBD";
    // The units are D800, a high surrogate with no low one after it, then 'a', then a single
    // left-over byte. Each bad piece gives one replacement character.
    EXPECT_EQ(TextEncoding::Named("UTF-16LE").Decode(std::vector<std::uint8_t>{0x00, 0xD8, 'a', 0, 'b'}),
              replacement + "a" + replacement);
    EXPECT_EQ(TextEncoding::Named("ASCII").Decode(std::vector<std::uint8_t>{'a', 0xFF}), "a?");
    try {
        TextEncoding::Named("EBCDIC");
        ADD_FAILURE() << "an unknown encoding was accepted";
    } catch (const std::invalid_argument& e) {
        // The message has to quote the rejected name, so that a wrong setting can be found from
        // the error.
        EXPECT_NE(std::string(e.what()).find("\"EBCDIC\""), std::string::npos) << e.what();
    }
    BufferBlock block;
    block.SetData("ab", TextEncoding::Named("UTF-16BE"));
    block.AppendData(euro, TextEncoding::Named("UTF-16BE"));
    // Three characters of two bytes each.
    EXPECT_EQ(block.Bytes(), 6);
    EXPECT_EQ(block.GetString(TextEncoding::Named("UTF-16BE")), "ab" + euro);
}
