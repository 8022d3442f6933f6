#pragma once

namespace engine {

// The size of the surface the game draws to, in pixels (the drawable size of
// the window on high-DPI displays, the offscreen surface when headless). Canvas
// scalers and cameras read it; the window keeps it current. Main thread only.
class Screen {
public:
    static int width();
    static int height();
    // Dots per inch of the display; headless runs report a phone-like value.
    static float dpi();
    static bool fullScreen();

    // Set by the window (and by headless set-up). Sizes below 1 are raised to 1
    // so that aspect computations never divide by zero.
    static void SetSize(int widthPx, int heightPx);
    static void SetDpi(float dotsPerInch);
    static void SetFullScreenFlag(bool isFullScreen);
};

} // namespace engine
