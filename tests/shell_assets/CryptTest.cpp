/*
 * Holds the file cipher against a plain byte-by-byte version of it, in memory and from file to
 * file. The cipher is an XOR with a repeated key, so one operation serves both directions and
 * running it twice must restore the input. CryptBytes and CryptFile take the key from the current
 * package settings, which are shared by the process, so a test with another key has to put the
 * defaults back. The JSON test decides whether content counts as enciphered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/FileUtil.h"
#include "shell/assets/Crypt.h"
#include "shell/startup/PackageSettings.h"
#include "tests/support/TempDir.h"

namespace vantle::test {
namespace {

// The cipher written out byte by byte, as the format defines it.
std::string Reference(std::string bytes, std::string_view key) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

std::string CurrentKey() {
    return PackageSettings::Current().storage.fileCipherKey;
}

// Every byte value, at positions that differ from one period of the key to the next.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // i * 7 alone repeats after 256 bytes; i / 251 shifts it further. Byte 0 is 0, but byte 256 is
    // (1792 + 1) & 0xff = 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Puts another key in place for one test and the defaults back afterwards.
class KeyOverride {
  public:
    explicit KeyOverride(std::string key) {
        // Starts from the defaults, not from the current settings, so other changes made before
        // are dropped.
        PackageSettings settings = PackageSettings::Defaults();
        settings.storage.fileCipherKey = std::move(key);
        PackageSettings::SetCurrent(std::move(settings));
    }
    // Runs when a failed ASSERT leaves the test, too, so the key does not leak into later tests.
    ~KeyOverride() { PackageSettings::SetCurrent(PackageSettings::Defaults()); }
};

TEST(CryptTest, CryptBytesXorsByteIWithKeyCharacterIMod61AndUndoesItself) {
    // Around the 16-byte blocks, the 61-byte key and their common period of 976 bytes.
    for (const std::size_t size :
         {0u, 1u, 15u, 16u, 17u, 60u, 61u, 62u, 975u, 976u, 977u, 3 * 976u + 5u, 5000u}) {
        SCOPED_TRACE(size);
        const std::string original = Pattern(size);
        std::string bytes = original;
        Crypt::CryptBytes(bytes);
        EXPECT_EQ(bytes, Reference(original, CurrentKey()));
        Crypt::CryptBytes(bytes);
        EXPECT_EQ(bytes, original);
    }
}

TEST(CryptTest, CryptBytesFollowsAChangedKey) {
    const std::string original = Pattern(2000);
    std::string before = original;
    // Has to run before the override below, while the default key still applies.
    Crypt::CryptBytes(before);

    // Also 61 characters, so the results differ because of the characters and not the length. A
    // key remembered from the first call would fail here.
    const KeyOverride other("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXY");
    std::string after = original;
    Crypt::CryptBytes(after);
    EXPECT_EQ(after, Reference(original, CurrentKey()));
    EXPECT_NE(after, before);
}

TEST(CryptTest, CryptBytesRefusesAnEmptyKey) {
    const KeyOverride none("");
    std::string bytes = "[1]";
    EXPECT_THROW(Crypt::CryptBytes(bytes), std::logic_error);
}

TEST(CryptTest, CryptStringWithKeyWorksOnBytes) {
    struct Case {
        std::string input;
        std::string key;
    };
    // The key is passed in and the settings play no part. The third text is longer than its key,
    // so the key repeats. The last one has characters that the key splits between their bytes.
    const Case cases[] = {
        {"", "k"},
        {"hello", "k"},
        {"a longer text than its key", "xyz"},
        {"caf\xc3\xa9 \xe6\x97\xa5", "Qm3!"},  // UTF-8: two and three bytes per character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string once = Crypt::CryptStringWithKey(c.input, c.key);
        EXPECT_EQ(once, Reference(c.input, c.key));
        EXPECT_EQ(Crypt::CryptStringWithKey(once, c.key), c.input);
    }
    EXPECT_THROW(Crypt::CryptStringWithKey("text", ""), std::invalid_argument);
}

TEST(CryptTest, EncipheredExactlyWhenItDoesNotLookLikeJson) {
    struct Case {
        std::optional<std::string> bytes;
        bool encrypted;
    };
    // The first character that is not a blank decides: '{' or '[' means plain. Empty or blank
    // content has none and counts as enciphered, while missing content does not.
    const Case cases[] = {
        {"  {\n", false},      {"\t\r\n [1]", false},    {"{}", false}, {"", true}, {" \n\t", true},
        {"x{}", true},         {"\xef\xbb\xbf{}", true},  // a byte order mark is not a blank
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.value_or("(missing)"));
        EXPECT_EQ(Crypt::IsEncrypted(c.bytes), c.encrypted);
        // IsJsonStart needs actual bytes, so the missing case is left out.
        if (c.bytes) {
            EXPECT_EQ(Crypt::IsJsonStart(*c.bytes), !c.encrypted);
        }
    }
}

class CryptFileTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return (folder_ / name).string(); }
    void Write(const char* name, std::string_view bytes) const {
        std::string error;
        // ASSERT works here because the helper returns void. It leaves the helper alone; the test
        // itself goes on.
        ASSERT_TRUE(Engine::WriteFileAtomically(folder_ / name, bytes, &error)) << error;
    }

    TempDir folder_;
};

TEST_F(CryptFileTest, EnciphersIntoTheTargetAndBack) {
    const std::string plain = Pattern(3000);
    Write("plain.bytes", plain);
    // Longer than the 3000 bytes written next, so a tail that was not cut off would break the
    // comparison.
    Write("cipher.bytes", "an older, longer content that must not survive the truncation " + Pattern(5000));

    Crypt::CryptFile(Path("plain.bytes"), Path("cipher.bytes"));
    EXPECT_EQ(Engine::ReadFile(Path("cipher.bytes")), Reference(plain, CurrentKey()));
    Crypt::CryptFile(Path("cipher.bytes"), Path("back.bytes"));
    EXPECT_EQ(Engine::ReadFile(Path("back.bytes")), plain);
}

TEST_F(CryptFileTest, PassesErrorsOn) {
    Write("plain.bytes", "[1, 2]");
    EXPECT_THROW(Crypt::CryptFile(Path("missing.bytes"), Path("out.bytes")), std::runtime_error);
    // CryptFile does not create the folder of its target.
    EXPECT_THROW(Crypt::CryptFile(Path("plain.bytes"), Path("no/such/folder.bytes")), std::runtime_error);
    // Opens and buffers fine; the full disk shows when the bytes are flushed.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_THROW(Crypt::CryptFile(Path("plain.bytes"), "/dev/full"), std::runtime_error);
    }
}

}  // namespace
}  // namespace vantle::test
