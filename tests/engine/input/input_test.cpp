/*
 * Feeds raw input to Input, through the Inject calls or as SDL events, then steps the world and
 * checks what a game would read in that frame. Input given between two steps becomes visible at
 * the next step, so the order is inject, step, read. Keys, touches, the mouse, axes and scrolling
 * are covered, including presses too short to span a frame.
 */
#include "engine/input/input.h"
#include "engine/testing/world.h"
#include "engine/window/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The world member is constructed before SetUp runs, so Input is installed into a world that
// already exists. The 1080 by 1920 screen is what the SDL finger test scales its coordinates by.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Input::Install();
    }
    testing::World world;
};

// What the game sees of one key during one frame.
std::string KeyFrame(KeyCode key) {
    // One letter per query, in the order down, held, up, with a dash for false. A press and
    // release inside one frame gives "D-U": both edges are reported although the key is no longer
    // held.
    return std::string(Input::GetKeyDown(key) ? "D" : "-") + (Input::GetKey(key) ? "H" : "-") +
           (Input::GetKeyUp(key) ? "U" : "-");
}

TEST_F(InputTest, KeyWentDownIsHeldAndWentUpOnTheRightFrames) {
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> eventsPerFrame; // true: down, false: up
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"press, hold, release", {{true}, {}, {false}, {}}, {"DH-", "-H-", "--U", "---"}},
        {"press and release between two frames", {{true, false}, {}}, {"D-U", "---"}},
        {"key repeat of a held key changes nothing", {{true}, {true}, {false}}, {"DH-", "-H-", "--U"}},
        {"release of a key never pressed", {{false}}, {"---"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so keys and edges left by the previous case are cleared
        // first.
        Input::Reset();
        for (std::size_t frame = 0; frame < c.expected.size(); ++frame) {
            if (frame < c.eventsPerFrame.size()) {
                for (bool isDown : c.eventsPerFrame[frame]) {
                    isDown ? Input::InjectKeyDown(KeyCode::Z) : Input::InjectKeyUp(KeyCode::Z);
                }
            }
            world.Step();
            EXPECT_EQ(KeyFrame(KeyCode::Z), c.expected[frame]) << "frame " << frame;
            // M is never injected here, so a held M would mean that one key's state leaks into
            // another.
            EXPECT_FALSE(Input::GetKey(KeyCode::M));
        }
    }
}

TEST_F(InputTest, SdlKeyEventsTakeTheSamePathAndBackMeansEscape) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_AC_BACK;
    Input::HandleEvent(event);
    event.key.keysym.sym = SDLK_m;
    Input::HandleEvent(event);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
    // The repeat flag marks a key that is still down. It must keep M held without producing a
    // second down edge.
    event.key.repeat = 1;
    Input::HandleEvent(event);
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::M));
    EXPECT_TRUE(Input::GetKey(KeyCode::M));
}

TEST_F(InputTest, MouseIsTouchZeroAndAQuickTapKeepsBothPhases) {
    // Down and up both arrive before the first step. A touch has one phase per frame, so the tap
    // is spread over two frames, Began and then Ended, and is gone in the third.
    Input::InjectMouseButton(0, true, {100, 200});
    Input::InjectMouseButton(0, false, {100, 200});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // The mouse position outlives the touch.
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(100, 200));
}

TEST_F(InputTest, FingersGetTheLowestFreeIdAndReportMovement) {
    Input::InjectFingerDown(7001, {10, 10});
    Input::InjectFingerDown(7002, {20, 20});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    // Finger 7002 goes from (20, 20) to (50, 25), which gives the delta (30, 5) below. Finger 7001
    // lifts in the same frame and still occupies index 0 as Ended until the next step.
    Input::InjectFingerMove(7002, {50, 25});
    Input::InjectFingerUp(7001, {10, 10});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(30, 5));

    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    // The freed id 0 goes to the next finger.
    Input::InjectFingerDown(7003, {5, 5});
    // Index and finger id differ here: 7002 moved up to index 0 but keeps id 1, while the new
    // finger sits at index 1 with id 0.
    world.Step();
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, SdlFingerAndSynthesisedMouseEventsMakeOneTouch) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 42;
    // On the 1080 by 1920 screen, x is 0.25 * 1080 = 270 and y is (1 - 0.75) * 1920 = 480.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    Input::HandleEvent(finger);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    // SDL sets this id on mouse events it makes from touches. Counting such an event as well would
    // turn one finger into two touches.
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    Input::HandleEvent(mouse);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Normalised window coordinates, y flipped to grow upwards.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 480));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, KeyAxesEaseInAndOutAndSnapWhenReversed) {
    Input::InjectKeyDown(KeyCode::RightArrow);
    world.Step(6, 0.05); // 0.3 s at 3 per second
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.9f, 1e-4f);
    // Two more steps would add 0.3 to 0.9, so the value has to stop at 1.
    world.Step(2, 0.05);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    Input::InjectKeyUp(KeyCode::RightArrow);
    Input::InjectKeyDown(KeyCode::A);
    // One step of 0.05 s at 3 per second moves 0.15. Without the drop to 0, the axis would still
    // be at 0.85.
    world.Step(1, 0.05);
    // Reversing drops to 0 at once, then moves the other way.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-4f);
    Input::InjectKeyUp(KeyCode::A);
    // Twenty steps last one second, far more than the 0.05 s needed to return from -0.15, so this
    // also shows that the axis stops at 0 and does not swing past it.
    world.Step(20, 0.05);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    Input::InjectScroll({0, 1});
    Input::InjectMouseMove({100, 50});
    world.Step();
    // Both axes scale their input by a tenth: a scroll of 1 reads as 0.1 and a horizontal move of
    // 100 as 10.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.0f);

    world.AllowError("no axis named 'Jump'");
    // An unknown axis reads as 0, and asking twice logs one error, so a game polling it every
    // frame does not flood the log.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "no axis named 'Jump'"), 1);
}

TEST_F(InputTest, ScrollLastsOneFrameAndABadTouchIndexIsLogged) {
    // Scrolls within one frame add up, 2 + 1 = 3, and the next step clears the sum.
    Input::InjectScroll({0, 2});
    Input::InjectScroll({0, 1});
    world.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    world.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));

    world.AllowError("touch index 3 out of range");
    // A bad index still returns a touch, in phase Ended.
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Ended);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "touch index 3 out of range"), 1);
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine
