/*
 * Checks that what a behaviour draws in its OnGUI callback ends up in the software-rendered frame.
 * The test steps the engine, renders a frame and reads single pixels back. GUI rectangles count
 * rows from the top and the frame buffer counts them from the bottom, so reads flip the row with
 * height - 1 - row.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/GUI.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

class Overlay final : public Engine::Behaviour {
    VANTLE_TYPE(Overlay, "Test.Overlay")

public:
    bool draw = true;
    void OnGUI() override {
        if (!draw) return;
        Engine::GUI::Box({0, 0, 40, 20}, {1, 0, 0, 1});
        Engine::GUI::Label({0, 40, 200, 40}, "88", {0, 1, 0, 1}, 32);
    }
};

class GUIPassTest : public EngineFixture {};

// Takes rows from the top, with bottomRow excluded. The thresholds let in softened glyph edges
// that are still mostly green and keep out the red box.
int GreenPixelsInRows(const Engine::FrameBuffer& frame, int topRow, int bottomRow) {
    int count = 0;
    for (int row = topRow; row < bottomRow; ++row) {
        for (int x = 0; x < frame.width(); ++x) {
            const auto p = frame.GetPixel(x, frame.height() - 1 - row);
            if (p.g > 128 && p.r < 64) ++count;
        }
    }
    return count;
}

TEST_F(GUIPassTest, BoxesAndLabelsOfTheCurrentFrameAreDrawnFromTheTopLeft) {
    Engine::Screen::SetResolution(200, 100);
    StartEngine();
    auto* overlay = Engine::GameObject::Create("Overlay")->AddComponent<Overlay>();
    Step();
    Engine::FrameBuffer frame = Engine::SoftwareRenderer::RenderFrame();
    // The box fills rows 0 to 19 from the top; row 10 is y = 100 - 1 - 10 = 89 in the buffer.
    const auto boxPixel = frame.GetPixel(10, frame.height() - 1 - 10);
    EXPECT_EQ(boxPixel.r, 255);
    EXPECT_EQ(frame.GetPixel(60, frame.height() - 1 - 10).r, 0);  // beside the box
    EXPECT_GT(GreenPixelsInRows(frame, 40, 80), 40);              // the label's glyphs
    EXPECT_EQ(GreenPixelsInRows(frame, 80, 100), 0);              // clipped to its rect

    overlay->draw = false;
    Step();
    frame = Engine::SoftwareRenderer::RenderFrame();
    EXPECT_EQ(frame.GetPixel(10, frame.height() - 1 - 10).r, 0);  // nothing kept from the last frame
    // The resolution is static state, so it is put back for the tests that follow.
    Engine::Screen::SetResolution(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
}

}  // namespace
}  // namespace vantle::test
