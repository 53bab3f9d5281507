/*
 * Checks the screen's default size and density, the setters, and the refusal of values below one.
 * The state is static and outlives a test, so the defaults are read first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Screen.h"

namespace vantle::test {
namespace {

using Engine::Screen;

TEST(ScreenTest, APortraitPhoneUntilTheHostSaysOtherwise) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::dpi(), 420);
    Screen::SetResolution(720, 1280);
    Screen::SetDpi(320);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::dpi(), 320);
}

TEST(ScreenTest, SizesBelowOnePixelAreRefusedAndChangeNothing) {
    Screen::SetResolution(640, 960);
    Screen::SetDpi(160);
    // One bad side is enough for refusal, and the good side must not be stored either.
    for (const auto& [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-1, -1}}) {
        EXPECT_THROW(Screen::SetResolution(w, h), std::invalid_argument);
    }
    EXPECT_THROW(Screen::SetDpi(0), std::invalid_argument);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::dpi(), 160);
}

}  // namespace
}  // namespace vantle::test
