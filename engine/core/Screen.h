#pragma once

namespace Engine {

// The display the game runs on, as the host reports it. Headless runs default to a portrait
// phone: 1080x1920 pixels at 420 dpi. Main thread only.
class Screen {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 420;

    static int width();
    static int height();
    static float dpi();

    // Throws std::invalid_argument unless both sides are at least 1 pixel.
    static void SetResolution(int width, int height);
    // Throws std::invalid_argument unless dpi is positive.
    static void SetDpi(float dpi);
};

}  // namespace Engine
