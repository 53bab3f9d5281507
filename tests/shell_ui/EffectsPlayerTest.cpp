/*
 * Runs the built player on its effects scene with a packaged script, has it save a screenshot, and
 * checks the log and the pixels. Shot decodes the picture and answers questions about single
 * points or counts within a rectangle. Colours are matched by loose thresholds rather than exact
 * values, so smoothed edges and blending don't upset the result. Coordinates assume the 360 x 640
 * screen set on the command line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "engine/assets/ImageCodec.h"
#include "engine/core/FileUtil.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// The demo's effects screen in the built player: outlined and gradient text, a second camera in a
// raw image, a merge with its effect, the new-day letters; checked on the screenshots.
namespace {

using testing::HasSubstr;

struct Rgb {
    int r, g, b;
};

// A file that can't be read leaves the image empty with width 0, so loaded() must be checked
// before any pixel is asked for. At expects coordinates inside the picture.
class Shot {
public:
    explicit Shot(const std::string& file) {
        if (const auto bytes = Engine::ReadFile(file)) {
            image_ = Engine::ImageCodec::Decode(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        }
    }
    bool loaded() const { return image_.width > 0; }
    // Counted from the top-left, as a viewer shows it.
    Rgb At(int x, int yFromTop) const {
        // Rows are stored from the bottom up, four bytes to a pixel. In a 360 x 640 picture At(90,
        // 240) reads row 399, so i = (399 * 360 + 90) * 4 = 574920.
        const auto i =
            (static_cast<std::size_t>(image_.height - 1 - yFromTop) * static_cast<std::size_t>(image_.width) +
             static_cast<std::size_t>(x)) *
            4;
        return {image_.rgba[i], image_.rgba[i + 1], image_.rgba[i + 2]};
    }
    // x1 and y1 are exclusive, and each match adds 1 because a bool converts to an int.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += pred(At(x, y));
        }
        return n;
    }

private:
    Engine::ImagePixels image_;
};

bool Red(Rgb c) {
    return c.r > 150 && c.g < 80 && c.b < 80;
}
bool Yellow(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 120;
}
// Measured against the red channel, so that the shade may vary a little; the limit on green keeps
// bright tints out.
bool Teal(Rgb c) {
    return c.g > c.r + 40 && c.b > c.r + 30 && c.g < 150;
}

class EffectsPlayerTest : public ::testing::Test {
protected:
    // env goes in front of the command as shell variable settings for that one process; an empty
    // one leaves just a leading space.
    vantle::test::CommandResult Player(const std::string& env, const std::string& script,
                                       const std::string& screenshot) {
        const std::string package = std::string(VANTLE_PLAYER_DIR) + "/package";
        const std::string command =
            env + " " + std::string(VANTLE_PLAYER_DIR) + "/vantle-player --package '" + package +
            "' --data-dir '" + (temp_ / "data").string() +
            "' --screen 360x640 --boot-scene Effects --seconds 20 --exec '" + package + "/Scripts/Exec/" +
            script + "' --screenshot '" + screenshot + "'";
        return vantle::test::RunCommand(command);
    }

    vantle::test::TempDir temp_;
};

TEST_F(EffectsPlayerTest, OutlineGradientLinkCameraViewAndAMergeEffect) {
    const std::string file = (temp_ / "effects.png").string();
    const vantle::test::CommandResult run = Player("", "effects.lua", file);
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[EffectsDrive] camera view true"));
    EXPECT_THAT(run.output, HasSubstr("[EffectsDrive] merged"));
    EXPECT_THAT(run.output, HasSubstr("[Application] OpenURL https://example.org/terms"));
    const Shot shot(file);
    ASSERT_TRUE(shot.loaded());
    // The rectangle holds 240 x 55 = 13200 pixels; a little over 2% of them must be red, which
    // leaves room for changes in the glyphs.
    EXPECT_GT(shot.Count(60, 40, 300, 95, Red), 300);      // the outline around "MERGE!"
    EXPECT_GT(shot.Count(60, 110, 300, 160, Yellow), 50);  // the gradient's top colour
    EXPECT_TRUE(Teal(shot.At(90, 240)));                   // the second camera's background, in the raw image
    EXPECT_TRUE(Yellow(shot.At(180, 260)));                // and what it sees
    EXPECT_GT(shot.Count(200, 340, 330, 470, Yellow), 30);  // the sparkle over the merged tile
}

TEST_F(EffectsPlayerTest, NewDayLettersComeAndGo) {
    const std::string early = (temp_ / "early.png").string(), late = (temp_ / "late.png").string();
    // Both runs use the same script and differ only in NEW_DAY_AT and the picture's name, so the
    // same rectangle can be compared below.
    ASSERT_EQ(0, Player("NEW_DAY_AT=0.5", "new_day.lua", early).exitCode);
    ASSERT_EQ(0, Player("NEW_DAY_AT=3", "new_day.lua", late).exitCode);
    const Shot a(early), b(late);
    ASSERT_TRUE(a.loaded());
    ASSERT_TRUE(b.loaded());
    EXPECT_GT(a.Count(20, 500, 340, 570, Yellow), 200);
    // Zero means that no pixel passes the yellow thresholds; a trace too faint for them would not
    // be counted.
    EXPECT_EQ(0, b.Count(20, 500, 340, 570, Yellow));  // all faded out
}

}  // namespace
