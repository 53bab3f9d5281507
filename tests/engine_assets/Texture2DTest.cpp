/*
 * Checks the pixel storage, the image encoding and decoding, and the bounds handling of a 2D
 * texture. Several tests start from a small pattern of distinct pixels, so that a flipped row or a
 * swapped channel shows up as a mismatch. Encoded bytes are read back both by the texture itself
 * and by stb_image, whose independent view settles which row comes first. Loads that fail must
 * leave size and pixels alone, which is checked against a fresh copy of the pattern.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "tests/engine_assets/ImageFiles.h"

namespace vantle::test {
namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Texture2D;
using Engine::TextureWrapMode;

// A 3x2 texture whose pixels all differ, alpha included.
std::shared_ptr<Texture2D> MakePattern() {
    auto texture = std::make_shared<Texture2D>(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Alpha falls by 30 per pixel from 255 to 105, so it stays within a byte and alone
            // tells the six pixels apart. Pixel (2, 1), for example, is (80, 100, 7, 105).
            texture->SetPixel(x, y,
                              Color32(static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(100 * y),
                                      7, static_cast<std::uint8_t>(255 - 30 * (x + 3 * y)))
                                  .ToColor());
        }
    }
    return texture;
}

TEST(Texture2DTest, PngRoundTripKeepsEveryPixel) {
    const auto original = MakePattern();
    const std::vector<std::uint8_t> png = original->EncodeToPNG();

    // Starts at another size, so the load has to resize the texture as well as fill it.
    Texture2D loaded(1, 1);
    std::string error;
    ASSERT_TRUE(loaded.LoadImage(png, &error)) << error;
    EXPECT_EQ(loaded.width(), 3);
    EXPECT_EQ(loaded.height(), 2);
    EXPECT_EQ(loaded.GetPixels32(), original->GetPixels32());
}

TEST(Texture2DTest, PixelZeroIsTheBottomLeftOfTheImage) {
    const auto texture = MakePattern();
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    int w = 0, h = 0, n = 0;
    // stb_image allocates the buffer, so its own free function is the deleter. The smart pointer
    // also covers the early return of the assertion below. The 4 asks for RGBA whatever the file
    // holds.
    const std::unique_ptr<stbi_uc, void (*)(void*)> file(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4), stbi_image_free);
    ASSERT_TRUE(file);
    // The file's first pixel is its top-left one.
    const Color32 top = Color32::FromColor(texture->GetPixel(0, texture->height() - 1));
    EXPECT_EQ(Color32(file.get()[0], file.get()[1], file.get()[2], file.get()[3]), top);
}

TEST(Texture2DTest, JpegDecodesToItsColours) {
    const Color32 orange(230, 120, 20, 255);
    Texture2D texture(1, 1);
    const std::string jpeg = SolidJpeg(16, 8, orange);
    ASSERT_TRUE(texture.LoadImage({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()}));
    EXPECT_EQ(texture.width(), 16);
    EXPECT_EQ(texture.height(), 8);
    const Color32 c = Color32::FromColor(texture.GetPixel(5, 3));
    // JPEG is lossy, so colours may be off by a few steps. It carries no alpha, which therefore
    // has to come out fully opaque.
    EXPECT_NEAR(c.r, orange.r, 4);
    EXPECT_NEAR(c.g, orange.g, 4);
    EXPECT_NEAR(c.b, orange.b, 4);
    EXPECT_EQ(c.a, 255);
}

TEST(Texture2DTest, CorruptImagesLeaveTheTextureAsItWas) {
    const std::vector<std::uint8_t> png = MakePattern()->EncodeToPNG();
    // The eight bytes kept are the PNG signature, so this input looks like a PNG and can only be
    // refused once its contents are read.
    std::vector<std::uint8_t> pngGarbage(png.begin(), png.begin() + 8);
    pngGarbage.resize(64, 0x55);
    std::vector<std::uint8_t> jpegGarbage = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4};
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, gif, pngGarbage, {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, jpegGarbage};
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        // A fresh texture per case keeps a change made by one failed load from hiding or causing a
        // failure in the next.
        const auto texture = MakePattern();
        std::string error;
        EXPECT_FALSE(texture->LoadImage(bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->GetPixels32(), MakePattern()->GetPixels32());
    }
}

TEST(Texture2DTest, ReadsOutsideFollowTheWrapModeAndWritesOutsideAreIgnored) {
    const auto pattern = MakePattern();
    Texture2D& texture = *pattern;
    const std::vector<Color32> before = texture.GetPixels32();
    struct Case {
        TextureWrapMode mode;
        int x, y, expectX, expectY;
    };
    // The texture is 3 wide and 2 high. Repeat maps x = 4 to 1 and y = -3 to 1, which the %
    // operator alone would not give, as -3 % 2 is -1 in C++. Clamp maps (-5, 7) to the nearest
    // pixel, (0, 1).
    const Case cases[] = {
        {TextureWrapMode::Repeat, 3, 0, 0, 0},  {TextureWrapMode::Repeat, -1, 0, 2, 0},
        {TextureWrapMode::Repeat, 4, -3, 1, 1}, {TextureWrapMode::Clamp, 9, 0, 2, 0},
        {TextureWrapMode::Clamp, -5, 7, 0, 1},
    };
    for (const Case& c : cases) {
        texture.SetWrapMode(c.mode);
        EXPECT_EQ(texture.GetPixel(c.x, c.y), texture.GetPixel(c.expectX, c.expectY)) << c.x << "," << c.y;
        // White occurs nowhere in the pattern, so a write that wrapped or clamped like the read
        // would show in the final comparison.
        texture.SetPixel(c.x, c.y, Color::white());
    }
    EXPECT_EQ(texture.GetPixels32(), before);
}

TEST(Texture2DTest, WholeTextureSettersNeedOneColourPerPixel) {
    Texture2D texture(2, 2);
    const std::vector<Color> three(3, Color::white());
    EXPECT_THROW(texture.SetPixels(three), std::invalid_argument);
    const std::vector<Color> four = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1, 0.5f)};
    texture.SetPixels(four);
    // Pixels are stored row by row from y = 0, at index y * 2 + x here: (1, 0) is the second
    // colour and (0, 1) the third.
    EXPECT_EQ(texture.GetPixel(1, 0), Color(0, 1, 0));
    EXPECT_EQ(texture.GetPixel(0, 1), Color(0, 0, 1));
    // An alpha of 0.5 is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(Color32::FromColor(texture.GetPixel(1, 1)), Color32(255, 255, 255, 128));
}

}  // namespace
}  // namespace vantle::test
