/*
 * Drives a window through SDL's own event queue and checks what reaches the rest of the engine:
 * screen size, event handlers, pause state, full screen and quitting. Pushed events have no effect
 * until they are pumped, either by PumpEvents directly or by a world step once the render system
 * is installed. One window may exist at a time, so each test holds its own in a unique_ptr that
 * gives the place free at its end.
 */
#include "engine/loop/player_loop.h"
#include "engine/window/screen.h"

#include "render_fixture.h"

namespace engine::render_test {
namespace {

TEST(Window, HeadlessSurfaceSetsTheScreenAndForwardsEvents) {
    testing::World world;
    WindowSettings settings;
    settings.headless = true;
    settings.width = 200;
    settings.height = 400;
    std::unique_ptr<Window> window = Window::Open(settings);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Window::main(), window.get());
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 400);
    // The refused call must leave the first window as it was; the rest of the test goes on using
    // it.
    EXPECT_EQ(Window::Open(settings), nullptr); // one at a time
    world.AllowError("already open");

    std::vector<Uint32> seen;
    const int handler = Window::AddEventHandler([&](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_z;
    // SDL copies the event into its queue, so the same local can be pushed again further down.
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->PumpEvents();
    // Events arrive in the order they were pushed. The quit event is passed to handlers like the
    // others and also sets the window's flag.
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_QUIT}));
    EXPECT_TRUE(window->quitRequested());

    Window::RemoveEventHandler(handler);
    SDL_PushEvent(&key);
    window->PumpEvents();
    // Still the two from before: the second key press was pumped after the handler had been
    // removed.
    EXPECT_EQ(seen.size(), 2u);

    ASSERT_TRUE(window->ResizeHeadless(300, 100));
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(window->pixelHeight(), 100);
    // Destroying the window clears Window::main, which leaves room for another to be opened.
    window.reset();
    EXPECT_EQ(Window::main(), nullptr);
    world.ExpectNoErrors();
}

TEST(Window, LosingFocusOrBeingMinimisedPausesTheApplicationUntilItComesBack) {
    testing::World world;
    WindowSettings settings;
    settings.headless = true;
    std::unique_ptr<Window> window = Window::Open(settings);
    ASSERT_NE(window, nullptr);
    std::vector<bool> notices;
    PlayerLoop::AddPauseListener([&notices](bool paused) { notices.push_back(paused); });
    struct Case {
        Uint8 event;
        bool isPaused;
    };
    // A minimise after the focus went is no second notice; either return resumes.
    const Case cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true},    {SDL_WINDOWEVENT_MINIMIZED, true},
                          {SDL_WINDOWEVENT_RESTORED, false},     {SDL_WINDOWEVENT_MINIMIZED, true},
                          {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MOVED, false}};
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.event;
        SDL_PushEvent(&event);
        window->PumpEvents();
        // The cast prints the event as a number; streamed as a Uint8 it would come out as a
        // character.
        EXPECT_EQ(PlayerLoop::isApplicationPaused(), c.isPaused) << static_cast<int>(c.event);
    }
    // Six events give four notices, since listeners hear changes only: lost focus pauses, the
    // minimise adds nothing, restored resumes, the second minimise pauses, gained focus resumes,
    // and the move adds nothing.
    EXPECT_EQ(notices, (std::vector<bool>{true, false, true, false}));
    world.ExpectNoErrors();
}

TEST(Window, WindowedFrameStaysReadableAfterItIsShownAndF11TogglesFullScreen) {
    // SDL's dummy video driver gives a real window object without a display.
    testing::World world;
    WindowSettings settings;
    settings.width = 120;
    settings.height = 200;
    std::unique_ptr<Window> window = Window::Open(settings);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->isHeadless());
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0.0f, 0.0f, -5.0f});
    auto* camera = go->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::blue();
    RenderSystem::RenderFrame(0.0f); // draws and shows the frame
    // SDL does not promise the back buffer's contents after a present, so the frame must be kept
    // somewhere that can still be read at this point.
    Frame frame(window->ReadFrame());
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(frame.width(), window->pixelWidth());
    EXPECT_TRUE(IsNear(frame.Centre(), Color::blue())) << Describe(frame.Centre());

    EXPECT_FALSE(Screen::fullScreen());
    // No handler is added here: the window itself has to act on F11.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    window->PumpEvents();
    EXPECT_TRUE(Screen::fullScreen());
    world.ExpectNoErrors();
}

TEST(RenderSystem, InstalledItDrawsEachFrameAndQuitEventsQuitTheLoop) {
    testing::World world;
    RenderSystem::Install();
    WindowSettings settings;
    settings.headless = true;
    settings.width = 64;
    settings.height = 64;
    std::unique_ptr<Window> window = Window::Open(settings);
    ASSERT_NE(window, nullptr);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::red();
    // One step has to draw without any call to RenderFrame; that is what Install adds to the loop.
    world.Step(1);
    EXPECT_TRUE(IsNear(Frame(window->ReadFrame()).Centre(), Color::red()));

    EXPECT_FALSE(PlayerLoop::isQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The step pumps the queue and passes the quit on to the player loop, which is what ends a
    // running game.
    world.Step(1);
    EXPECT_TRUE(PlayerLoop::isQuitRequested());
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine::render_test
