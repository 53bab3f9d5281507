/*
 * Checks how CDNLoader turns files of the store into texts and sprites. The helpers make
 * enciphered text, a PNG and a JPEG in memory; Put() stores them, and the loader then gets the
 * full path. Failures never reach the caller as exceptions here: a text comes back empty, an image
 * callback gets null, and the log tells the reasons apart. Both loads finish within the call, so
 * no test runs frames.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/LogType.h"
#include "shell/assets/CDNLoader.h"
#include "shell/assets/Crypt.h"
#include "shell/startup/PackageSettings.h"
#include "tests/shell_assets/CdnStoreFixture.h"

namespace vantle::test {
namespace {

using Engine::Color32;

// Takes the text by value because CryptBytes changes its argument in place. Applying it twice
// gives the plain text again.
std::string Enciphered(std::string text) {
    Crypt::CryptBytes(text);
    return text;
}

// A 3x2 picture whose pixels all differ.
std::string Png() {
    Engine::Texture2D texture(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Red grows by 80 per column and green by 200 per row, which stays within a byte.
            // Pixel (2, 1) becomes (160, 200, 9, 255), the value the sprite test looks for.
            texture.SetPixel(
                x, y,
                Color32(static_cast<std::uint8_t>(80 * x), static_cast<std::uint8_t>(200 * y), 9, 255)
                    .ToColor());
        }
    }
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    return {png.begin(), png.end()};
}

std::string Jpeg() {
    const std::vector<std::uint8_t> rgb(8 * 8 * 3, 128);
    std::string jpeg;
    // The encoder may hand over its output in several pieces, so each is appended. The lambda
    // captures nothing, as it must convert to a plain function pointer.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    stbi_write_jpg_to_func(append, &jpeg, 8, 8, 3, rgb.data(), 90);
    return jpeg;
}

using CDNLoaderTest = CdnStoreFixture;

TEST_F(CDNLoaderTest, LoadTextDeciphersOnlyEncipheredBytesFilesBelowAData) {
    struct Case {
        const char* relative;
        std::string stored;
        std::string expected;
    };
    // Deciphering needs three things together: a folder named exactly "Data", the ending ".bytes",
    // and content that does not start like JSON. "MyData", "data" and ".bytes.old" each miss one,
    // so their stored bytes come back unchanged. Plain "[1,2]" is kept because of its bracket.
    // Blanks before the JSON survive deciphering.
    const Case cases[] = {
        {"Data/items.bytes", "[1,2]", "[1,2]"},
        {"Data/items.bytes", Enciphered("[1,2]"), "[1,2]"},
        {"Data/deep/items.bytes", Enciphered(" \n{\"a\":1}"), " \n{\"a\":1}"},
        {"Data/items.bytes", "", ""},
        {"Data/items.json", "not json", "not json"},
        {"Data/items.json", Enciphered("[1,2]"), Enciphered("[1,2]")},
        {"Other/items.bytes", Enciphered("[1,2]"), Enciphered("[1,2]")},
        {"MyData/items.bytes", Enciphered("[1,2]"), Enciphered("[1,2]")},
        {"data/items.bytes", Enciphered("[1,2]"), Enciphered("[1,2]")},
        {"Data/items.bytes.old", Enciphered("[1,2]"), Enciphered("[1,2]")},
    };
    for (const Case& c : cases) {
        // The parentheses make a std::string first; without them two character pointers would be
        // added, which does not compile.
        SCOPED_TRACE(c.relative + (": " + c.expected));
        EXPECT_EQ(CDNLoader::LoadText(Put(c.relative, c.stored)), c.expected);
    }
    EXPECT_TRUE(LinesOfType(Engine::LogType::Error).empty());
}

TEST_F(CDNLoaderTest, LoadTextOfAMissingFileIsEmptyAndLogged) {
    const std::string path = cdn_ + "Data/missing.bytes";
    EXPECT_EQ(CDNLoader::LoadText(path), "");
    EXPECT_TRUE(Logged("CDNLoader LoadText " + path + " not exist"));
}

TEST_F(CDNLoaderTest, LoadTextReportsAFailureAsAnEmptyText) {
    // Stored while the key is still set. The cipher then throws on the empty key, and LoadText
    // turns that into a log line and an empty text.
    const std::string path = Put("Data/items.bytes", Enciphered("[1,2]"));
    PackageSettings settings = PackageSettings::Defaults();
    settings.storage.fileCipherKey.clear();
    PackageSettings::SetCurrent(std::move(settings));

    EXPECT_EQ(CDNLoader::LoadText(path), "");
    // Restored before the assertions, since a failing ASSERT leaves the test and would pass the
    // empty key on to later ones.
    PackageSettings::SetCurrent(PackageSettings::Defaults());
    const auto errors = LinesOfType(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so it tests for a prefix; the rest of the
    // message is left open.
    EXPECT_EQ(errors[0].message.rfind("CDNLoader LoadText exception ", 0), 0u) << errors[0].message;
}

TEST_F(CDNLoaderTest, CheckPngImageLooksAtTheSignatureAndTheClosingChecksum) {
    const std::string png = Png();
    struct Case {
        const char* name;
        std::string bytes;
        bool png;
    };
    // The check needs 0x89 'P' 'N' in front and 0x60 0x82 at the end, the last two bytes of the
    // fixed checksum that closes a PNG. Five bytes are thus the shortest accepted input. Cutting
    // the last byte of a real PNG leaves 0x42 0x60 at the end, which fails.
    const Case cases[] = {
        {"empty", "", false},
        {"4 bytes", "\x89P\x60\x82", false},
        {"5 bytes", "\x89PN\x60\x82", true},
        {"a PNG file", png, true},
        {"a JPEG file", Jpeg(), false},
        {"a PNG without its last byte", png.substr(0, png.size() - 1), false},
        {"a PNG with a wrong second byte", "\x89Q" + png.substr(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CDNLoader::CheckPngImage(c.bytes), c.png);
    }
}

TEST_F(CDNLoaderTest, LoadImageMakesASpriteOverTheWholePicture) {
    const std::string path = Put("pictures/a.png", Png());
    std::shared_ptr<Engine::Sprite> sprite;
    int calls = 0;
    CDNLoader::LoadImage(path, [&](std::shared_ptr<Engine::Sprite> s) {
        // Keeps the sprite alive after the callback has returned.
        sprite = std::move(s);
        ++calls;
    });

    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->height(), 2);
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 3, 2));
    EXPECT_EQ(sprite->normalizedPivot().x, 0.5f);
    EXPECT_EQ(sprite->normalizedPivot().y, 0.5f);
    // The far corner shows that neither axis was flipped: with the rows swapped, green would be 0
    // instead of 200.
    EXPECT_EQ(Color32::FromColor(sprite->texture()->GetPixel(2, 1)), Color32(160, 200, 9, 255));
}

TEST_F(CDNLoaderTest, LoadImageCallsBackWithNullWhenThereIsNoPicture) {
    const std::string missing = cdn_ + "pictures/missing.png";
    struct Case {
        const char* name;
        std::string path;
        std::string logged;  // empty: nothing
    };
    // The three files stop at different stages. The missing one is logged, the JPEG fails the
    // signature check silently, and the garbage passes that check but fails in decoding, which is
    // logged as an exception.
    const Case cases[] = {
        {"missing", missing, "CDNLoader LoadImage " + missing + " not exist"},
        {"a JPEG file", Put("pictures/b.jpg", Jpeg()), ""},
        {"PNG ends around garbage", Put("pictures/c.png", "\x89PNG\r\n\x1a\n garbage \x60\x82"),
         "CDNLoader LoadImage exception "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        int calls = 0;
        // Starts as true, so a callback that never came cannot pass for one that got null.
        bool gotSprite = true;
        CDNLoader::LoadImage(c.path, [&](std::shared_ptr<Engine::Sprite> s) {
            gotSprite = s != nullptr;
            ++calls;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(gotSprite);
        if (c.logged.empty()) {
            EXPECT_TRUE(log_.empty());
        } else {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

}  // namespace
}  // namespace vantle::test
