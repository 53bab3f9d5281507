/*
 * Draws the hollow red square from four thin GUI boxes, one per edge.
 */
#include "shell/testing/ClickMarker.h"

#include "engine/core/Screen.h"
#include "engine/render/GUI.h"

namespace TestInput {

void ClickMarker::Draw(Engine::Vector2 screenPoint) {
    constexpr Engine::Color kColor{1, 0, 0, 1};
    constexpr float kLine = 2;
    const float left = screenPoint.x - kSize / 2;
    // Screen y grows upward and GUI y downward: at height 1080, y 100 gives 1080 - 100 - 10 = 970.
    const float top = static_cast<float>(Engine::Screen::height()) - screenPoint.y - kSize / 2;
    Engine::GUI::Box({left, top, kSize, kLine}, kColor);
    Engine::GUI::Box({left, top + kSize - kLine, kSize, kLine}, kColor);
    Engine::GUI::Box({left, top, kLine, kSize}, kColor);
    Engine::GUI::Box({left + kSize - kLine, top, kLine, kSize}, kColor);
}

}  // namespace TestInput
