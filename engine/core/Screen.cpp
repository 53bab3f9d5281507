/*
 * Keeps the display size and density in one process-wide record that starts at the header's
 * defaults and changes only through the two setters.
 */
#include "engine/core/Screen.h"

#include <stdexcept>

namespace Engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}

int Screen::height() {
    return State().height;
}

float Screen::dpi() {
    return State().dpi;
}

void Screen::SetResolution(int width, int height) {
    // Checked before either field is written, so a rejected call leaves the old size whole.
    if (width < 1 || height < 1)
        throw std::invalid_argument("Screen::SetResolution: width and height must be at least 1");
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) {
    // Written as a negated test so that NaN is rejected too.
    if (!(dpi > 0)) throw std::invalid_argument("Screen::SetDpi: dpi must be positive");
    State().dpi = dpi;
}

}  // namespace Engine
