// The key-value stores: their byte layout, damaged and foreign files, saving, and the JSON forms.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/storage/EncryptedStringDict.h"
#include "shell/storage/EncryptionHandler.h"
#include "shell/storage/EncryptionHelper.h"
#include "shell/storage/FileHelper.h"
#include "shell/storage/SimpleStringDict.h"
#include "tests/storage/StorageFixture.h"

namespace {

// Puts the least significant byte first by shifting, so the result does not depend on the
// machine's byte order. Int32(6) gives 06 00 00 00. The cast to unsigned keeps a negative value's
// bit pattern: Int32(-1) gives FF FF FF FF.
std::string Int32(std::int32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// One entry as it stands in a file: key length, key, value length, value. The lengths count bytes,
// not characters, and an empty text still has its length field: Record("b", "") takes 4 + 1 + 4 +
// 0 = 9 bytes.
std::string Record(std::string_view key, std::string_view value) {
    return Int32(static_cast<std::int32_t>(key.size())) + std::string(key) +
           Int32(static_cast<std::int32_t>(value.size())) + std::string(value);
}

class StringDictTest : public vantle::test::StorageFixture {
protected:
    // The full path of the name the tests pass to Create. SimpleFileLayout checks that the store
    // arrives at the same path; the byte-level checks of the other tests rest on that.
    std::string path_ = DataFile("prefs.dat");
};

TEST_F(StringDictTest, SimpleFileLayout) {
    auto store = SimpleStringDict::Create("prefs.dat");
    EXPECT_EQ(store->filePath(), path_);
    EXPECT_TRUE(store->IsEmpty());
    // -1 tells a file that does not exist yet from an empty one.
    EXPECT_EQ(store->fileSize(), -1);
    store->Set("b", "");
    // Two accented letters of two bytes each around a "t": three characters but five bytes, so a
    // length counted in characters would show up in the layout below.
    store->Set("a", "\xC3\xA9t\xC3\xA9");
    EXPECT_FALSE(std::filesystem::exists(path_)) << "Set alone does not save";
    // A second store on the same name loads from disk and shares no memory with the first, so it
    // cannot see the unsaved entry.
    EXPECT_FALSE(SimpleStringDict::Create("prefs.dat")->HasKey("a"));

    store->Serialize();
    // "b" was set before "a" but comes after it in the file: the entries are written in key order,
    // behind the version number 1.
    EXPECT_EQ(ReadBytes(path_), Int32(1) + Record("a", "\xC3\xA9t\xC3\xA9") + Record("b", ""));
    // The version takes 4 bytes, the entry "a" 4 + 1 + 4 + 5 = 14 and the entry "b" 4 + 1 + 4 + 0
    // = 9, together 27.
    EXPECT_EQ(store->fileSize(), 4 + 4 + 1 + 4 + 5 + 4 + 1 + 4);
    auto again = SimpleStringDict::Create("prefs.dat");
    EXPECT_EQ(again->Get("a"), "\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(again->HasKey("b"));
    EXPECT_EQ(again->Get("missing"), "");
}

TEST_F(StringDictTest, EncryptedFileLayout) {
    auto store = EncryptedStringDict::Create("prefs.dat");
    store->Set("abc", "0123456789");
    store->Serialize();
    const std::string file = ReadBytes(path_);
    // The version and the two lengths take 12 bytes, which leaves 24 for both ciphertexts, against
    // 13 bytes of plain text.
    ASSERT_EQ(file.size(), 36u);
    // The comparison can hold only because Encrypt gives the same bytes for the same text on every
    // call. Key and value are enciphered separately, and the length fields stay readable.
    EXPECT_EQ(file,
              Int32(1) + Record(EncryptionHandler::Encrypt("abc"), EncryptionHandler::Encrypt("0123456789")));
    EXPECT_EQ(EncryptedStringDict::Create("prefs.dat")->Get("abc"), "0123456789");

    // The plain store wrote its empty value for "b" to the file; the encrypted store leaves such
    // an entry out when saving, so it is gone after a reload.
    store->Set("empty", "");
    store->Serialize();
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(ReadBytes(path_).size(), 36u) << "an empty value is kept in memory only";
    EXPECT_FALSE(EncryptedStringDict::Create("prefs.dat")->HasKey("empty"));
}

TEST_F(StringDictTest, DamagedFilesAreDeletedKeepingWhatCameBefore) {
    // A version and one whole entry, 4 + 4 + 5 + 4 + 1 = 18 bytes. Four of the cases put a broken
    // second entry behind it.
    const std::string good = Int32(1) + Record("first", "1");
    // The damage is in the version or in a length field, where the reader cannot tell how to go
    // on. A text that is merely too short is treated differently, as the next test shows.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"version cut off", Int32(1).substr(0, 2)},
        {"key length cut off", good + Int32(6).substr(0, 3)},
        {"value length cut off", good + Int32(6) + "second" + Int32(2).substr(0, 1)},
        {"no value length", good + Int32(6) + "second"},
        {"negative length", good + Int32(-1) + "xx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one log and one path, so without this the message of the first case
        // would satisfy the check in the later ones.
        log_.clear();
        WriteBytes(path_, c.file);
        auto store = SimpleStringDict::Create("prefs.dat");
        EXPECT_FALSE(std::filesystem::exists(path_));
        EXPECT_TRUE(Logged("[File]parse file " + path_ + " exception: "));
        // The file with the cut version has 2 bytes, fewer than the 18 of `good`, so nothing could
        // be loaded. The other files have 21 bytes or more and keep their first entry, although
        // the file itself is deleted.
        EXPECT_EQ(store->Get("first"), c.file.size() > good.size() ? "1" : "");
        // A key that was read but has no usable value must not turn up as an entry.
        EXPECT_FALSE(store->HasKey("second"));
    }
}

TEST_F(StringDictTest, ARunPastTheEndTakesTheBytesThatAreThere) {
    // The key length says 4 but three bytes are left. The key takes those three, and the reader
    // then fails on the value length, for which nothing remains.
    WriteBytes(path_, Int32(1) + Record("k", "v") + Int32(4) + "key");
    auto cut = SimpleStringDict::Create("prefs.dat");
    EXPECT_TRUE(Logged("[File]parse file")) << "the value length is missing";

    // The value length says 100 and five bytes follow. As no field comes after the value, the
    // short text is accepted and the file stays.
    WriteBytes(path_, Int32(1) + Int32(1) + "k" + Int32(100) + "short");
    auto shortValue = SimpleStringDict::Create("prefs.dat");
    EXPECT_EQ(shortValue->Get("k"), "short");
    EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(StringDictTest, AnEmptyCiphertextKeyIsADamagedFile) {
    // The second entry has a key of length zero in the file itself. Reading stops there, but the
    // entry "a" loaded before it remains usable.
    WriteBytes(path_, Int32(1) + Record(EncryptionHandler::Encrypt("a"), EncryptionHandler::Encrypt("b")) +
                          Record("", EncryptionHandler::Encrypt("c")));
    auto store = EncryptedStringDict::Create("prefs.dat");
    EXPECT_EQ(store->Get("a"), "b");
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_TRUE(Logged("[File]parse file " + path_ + " exception: an entry has an empty key"));
}

// Neither kind can tell the other's file from its own: it reads garbage but keeps the file.
TEST_F(StringDictTest, AFileOfTheOtherKindReadsAsUnusableText) {
    auto encrypted = EncryptedStringDict::Create("enc.dat");
    encrypted->Set("level", "12");
    encrypted->Serialize();
    std::filesystem::copy_file(DataFile("enc.dat"), path_);
    auto asPlain = SimpleStringDict::Create("prefs.dat");
    // The layout is the same for both kinds, so an entry is loaded, but under the ciphertext of
    // "level" and not under the word.
    EXPECT_FALSE(asPlain->HasKey("level"));
    EXPECT_FALSE(asPlain->IsEmpty());

    auto plain = SimpleStringDict::Create("plain.dat");
    plain->Set("level", "12");
    plain->Serialize();
    // The key has five bytes in the file and becomes empty only when deciphered, so this does not
    // count as the damaged file of the test above, and nothing is logged.
    auto asEncrypted = EncryptedStringDict::Create("plain.dat");
    EXPECT_FALSE(asEncrypted->HasKey("level"));
    EXPECT_TRUE(asEncrypted->HasKey("")) << "5 bytes are no ciphertext: they decipher to nothing";
    EXPECT_TRUE(std::filesystem::exists(path_));
    EXPECT_TRUE(std::filesystem::exists(DataFile("plain.dat")));
    EXPECT_EQ(CountLogged("[File]"), 0);
}

TEST_F(StringDictTest, RemoveSavesOnlyWhatChangedAndClearAlwaysSaves) {
    auto store = EncryptedStringDict::Create("prefs.dat");
    store->Set("a", "1");
    store->Set("b", "2");
    store->Serialize();
    // A store saves from memory and replaces the whole file, so this marker text disappears as
    // soon as any save happens.
    WriteBytes(path_, "not touched");
    store->Remove("absent");
    EXPECT_EQ(ReadBytes(path_), "not touched");
    // Remove saves by itself when the key existed; no Serialize is needed.
    store->Remove("a");
    EXPECT_EQ(ReadBytes(path_),
              Int32(1) + Record(EncryptionHandler::Encrypt("b"), EncryptionHandler::Encrypt("2")));
    store->Clear();
    EXPECT_TRUE(store->IsEmpty());
    // A cleared store leaves a file of four bytes, the version without entries.
    EXPECT_EQ(ReadBytes(path_), Int32(1));
}

TEST_F(StringDictTest, JsonForms) {
    auto simple = SimpleStringDict::Create("simple.dat");
    simple->Set("x", "1");
    simple->FromJson(R"({"name":"Ann \"A\"","score":"9"})");
    EXPECT_FALSE(simple->HasKey("x")) << "FromJson replaces the entries";
    EXPECT_EQ(simple->ToJson(), R"({"name":"Ann \"A\"","score":"9"})");
    EXPECT_FALSE(std::filesystem::exists(DataFile("simple.dat"))) << "the plain store does not save";
    // The two kinds differ on the empty text: the plain store is emptied by it, while the
    // encrypted one below keeps its entries.
    simple->FromJson("");
    EXPECT_TRUE(simple->IsEmpty());
    // The text is valid JSON, but its value is a number, and the entries hold strings.
    EXPECT_THROW(simple->FromJson(R"({"n": 1})"), std::invalid_argument);

    auto encrypted = EncryptedStringDict::Create("enc.dat");
    encrypted->Set("old", "v");
    encrypted->FromJson("");
    EXPECT_TRUE(encrypted->HasKey("old")) << "the empty text changes nothing";
    // The escape is decoded on reading and written back by ToJson as the two UTF-8 bytes C3 A9,
    // not as an escape.
    encrypted->FromJson(R"({"k":"v\u00e9"})");
    EXPECT_EQ(encrypted->ToJson(), "{\"k\":\"v\xC3\xA9\"}");
    EXPECT_THROW(encrypted->FromJson("[1]"), std::invalid_argument);
    // This load comes after the refused "[1]", so it also shows that a failed FromJson leaves the
    // saved file alone.
    EXPECT_EQ(EncryptedStringDict::Create("enc.dat")->ToJson(), "{\"k\":\"v\xC3\xA9\"}")
        << "the encrypted store saves";
}

TEST_F(StringDictTest, UnreadableAndUnwritableFiles) {
    // A directory under the file's name makes reading fail even for a user with full rights, which
    // removing permissions would not.
    std::filesystem::create_directory(path_);
    auto unreadable = SimpleStringDict::Create("prefs.dat");
    EXPECT_TRUE(Logged("[File]read file " + path_ + " exception: Is a directory"));
    EXPECT_FALSE(std::filesystem::exists(path_));

    // A save that cannot even start leaves the old file as it was.
    auto store = SimpleStringDict::Create("prefs.dat");
    store->Set("k", "old");
    store->Serialize();
    // The directory occupies the name of the temporary file a save goes through, so the save fails
    // before the real file is touched.
    std::filesystem::create_directory(path_ + ".tmp");
    // The same message was already logged by the failed read above and would hide a missing one
    // here.
    log_.clear();
    store->Set("k", "new");
    store->Serialize();
    EXPECT_TRUE(Logged("[File]read file " + path_ + " exception: Is a directory"));
    EXPECT_EQ(SimpleStringDict::Create("prefs.dat")->Get("k"), "old");
}

TEST_F(StringDictTest, RemoveFileSaysWhatHappened) {
    WriteBytes(path_, "x");
    EXPECT_FALSE(FileHelper::RemoveFile(""));
    EXPECT_TRUE(Logged("file path is null"));
    EXPECT_FALSE(FileHelper::RemoveFile(DataFile("none")));
    EXPECT_TRUE(Logged("file not exist"));
    EXPECT_TRUE(FileHelper::RemoveFile(path_));
    EXPECT_FALSE(std::filesystem::exists(path_));
    // An empty path and a missing file are reported by the false result and a log line, but
    // neither is logged as an error.
    EXPECT_EQ(LinesOfType(Engine::LogType::Error).size(), 0u);
}

TEST(EncryptionHelperTest, BytesAndTextsOneForOne) {
    EXPECT_FALSE(EncryptionHelper::String2BytesForEncryption("").has_value());
    // The length 3 is given because the text contains a zero byte, at which a plain C string would
    // end. The bytes are FF, 00 and 61.
    EXPECT_EQ(EncryptionHelper::String2BytesForEncryption(std::string("\xFF\0a", 3)), (Bytes{0xFF, 0, 'a'}));
    EXPECT_FALSE(EncryptionHelper::Bytes2StringForEncryption({}).has_value());
    // The literal is split because a \x escape takes every hex digit that follows: written
    // together, the "b" would become part of the number.
    EXPECT_EQ(EncryptionHelper::Bytes2StringForEncryption({0x80, 'b'}), std::string("\x80"
                                                                                    "b"));
    EXPECT_TRUE(EncryptionHelper::IsNullOrEmpty(""));
}

}  // namespace
