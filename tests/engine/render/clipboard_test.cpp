#include "engine/window/clipboard.h"

#include "render_fixture.h"

namespace engine::render_test {
namespace {

// The desktop's clipboard in a window; the process's own headless.
TEST(Clipboard, TextSetIsTheTextReadWithOrWithoutAWindow) {
    testing::World world;
    Clipboard::SetText("headless,");
    EXPECT_EQ(Clipboard::GetText(), "headless,");
    WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    std::unique_ptr<Window> window = Window::Open(settings);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->isHeadless());
    Clipboard::SetText("0,0.58,1.16,");
    EXPECT_EQ(Clipboard::GetText(), "0,0.58,1.16,");
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine::render_test
