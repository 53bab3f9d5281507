#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

#include "engine/assets/ImageCodec.h"
#include "engine/core/FileUtil.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// The demo's level map in the built player: a scripted swipe through the device input pages it,
// and the screenshot shows it.
namespace {

using testing::HasSubstr;

struct Rgb {
    int r, g, b;
};

// A pixel of a PNG file, counted from the top-left as a viewer shows it.
Rgb PixelAt(const std::string& file, int x, int yFromTop) {
    const auto bytes = Engine::ReadFile(file);
    if (!bytes) return {-1, -1, -1};
    const auto image = Engine::ImageCodec::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    const auto i =
        (static_cast<std::size_t>(image.height - 1 - yFromTop) * static_cast<std::size_t>(image.width) +
         static_cast<std::size_t>(x)) *
        4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

bool Green(Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}  // world 1
bool Orange(Rgb c) {
    return c.r > c.g + 40 && c.g > c.b + 40;
}  // world 2
bool Backdrop(Rgb c) {
    return c.r < 30 && c.g < 30 && c.b < 40;
}

// Across the map's bottom band, outside it on the left, then inside near both edges.
constexpr int kBand = 505, kOutside = 20, kLeft = 60, kRight = 250;

class LevelMapPlayerTest : public ::testing::Test {
protected:
    vantle::test::CommandResult Player(const std::string& script, const std::string& screenshot) {
        const std::string package = std::string(VANTLE_PLAYER_DIR) + "/package";
        const std::string command =
            std::string(VANTLE_PLAYER_DIR) + "/vantle-player --package '" + package + "' --data-dir '" +
            (temp_ / "data").string() + "' --screen 360x640 --boot-scene LevelMap --seconds 20 --exec '" +
            package + "/Scripts/Exec/" + script + "' --screenshot '" + screenshot + "'";
        return vantle::test::RunCommand(command);
    }

    vantle::test::TempDir temp_;
};

TEST_F(LevelMapPlayerTest, ASwipeTurnsToTheNextWorldAndComesToRestOnIt) {
    const std::string shot = (temp_ / "rest.png").string();
    const vantle::test::CommandResult run = Player("level_map_rest.lua", shot);
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[LevelMap] released: position"));
    EXPECT_THAT(run.output, HasSubstr("target page 2"));
    EXPECT_THAT(run.output, HasSubstr("[LevelMap] at rest: position 0.250, target page 0"));
    // At rest the map shows world 2 alone.
    EXPECT_TRUE(Backdrop(PixelAt(shot, kOutside, kBand)));
    EXPECT_TRUE(Orange(PixelAt(shot, kLeft, kBand)));
    EXPECT_TRUE(Orange(PixelAt(shot, kRight, kBand)));
}

TEST_F(LevelMapPlayerTest, MidGlideTheMaskCutsBothWorlds) {
    const std::string shot = (temp_ / "glide.png").string();
    const vantle::test::CommandResult run = Player("level_map_glide.lua", shot);
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[LevelMap] mid-glide: position 0.1"));
    // The end of world 1 and the start of world 2 side by side, nothing of either outside.
    EXPECT_TRUE(Backdrop(PixelAt(shot, kOutside, kBand)));
    EXPECT_TRUE(Green(PixelAt(shot, kLeft, kBand)));
    EXPECT_TRUE(Orange(PixelAt(shot, kRight, kBand)));
}

}  // namespace
