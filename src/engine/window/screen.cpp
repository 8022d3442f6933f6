/*
 * Holds one process-wide record of the surface's size, density and full-screen flag, which the
 * setters write and the getters read back.
 */
#include "engine/window/screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int widthPx = 540;
    int heightPx = 960;
    float dotsPerInch = 320.0f;
    bool isFullScreen = false;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

int Screen::width() {
    return State().widthPx;
}
int Screen::height() {
    return State().heightPx;
}
float Screen::dpi() {
    return State().dotsPerInch;
}
bool Screen::fullScreen() {
    return State().isFullScreen;
}

void Screen::SetSize(int widthPx, int heightPx) {
    // Each side is clamped separately, so 0 x 600 is kept as 1 x 600.
    State().widthPx = std::max(1, widthPx);
    State().heightPx = std::max(1, heightPx);
}

void Screen::SetDpi(float dotsPerInch) {
    // Zero or a negative value leaves the last density in place.
    if (dotsPerInch > 0.0f)
        State().dotsPerInch = dotsPerInch;
}

void Screen::SetFullScreenFlag(bool isFullScreen) {
    State().isFullScreen = isFullScreen;
}

} // namespace engine
