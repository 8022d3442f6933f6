/*
 * Drives animators on small object trees and checks the resulting states, poses, events and log
 * messages. Controllers come from a committed file, from JSON text or are put together in code,
 * and test behaviours register handlers by name to record the events that clips fire. Time moves
 * either through the world, which steps the whole scene, or through Animator::Update when a test
 * needs exact clip times. Most tests end by checking that the world logged no unexpected errors.
 */
#include "engine/animation/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// Stands in for a popup driver: answers the four clip events by name.
class PopupReceiver : public Behaviour {
public:
    std::vector<std::string> calls;
    // Read only when the close event fires, so MakePopup can set it after the component has been
    // added.
    Animator* animator = nullptr;
    void Awake() override {
        // The names are string literals, so the pointer each handler copies stays valid after the
        // loop.
        for (const char* name :
             {"StartEventAnimOpenPopup", "EndEventAnimOpenPopup", "StartEventAnimClosePopup"})
            AnimationEvents::Register(this, name, [this, name] { calls.push_back(name); });
        AnimationEvents::Register(this, "EndEventAnimClosePopup", [this] {
            calls.push_back("EndEventAnimClosePopup");
            // Clearing both flags inside the event leaves no condition for another transition, so
            // the popup stays in its closed state.
            animator->SetBool("open", false);
            animator->SetBool("close", false);
        });
    }
    // Starts the animator afresh and then raises exactly one of the two flags. They are set after
    // the zero-length update, so the move to Open or Close happens in the next world step.
    void Reset(bool open) {
        animator->Rebind();
        animator->Update(0.0f);
        animator->SetBool("open", open);
        animator->SetBool("close", !open);
    }
};

struct Popup {
    GameObject* root;
    Transform* content;
    Animator* animator;
    PopupReceiver* receiver;
};

// Clips find their targets by path below the animator's object, so the children must be called
// "Content" and "Dim", and Dim needs a CanvasGroup for its alpha to be animated.
Popup MakePopup(std::shared_ptr<const AnimatorController> controller) {
    GameObject* root = GameObject::Create<RectTransform>("Popup");
    GameObject* content = GameObject::Create<RectTransform>("Content", root->transform());
    GameObject* dim = GameObject::Create<RectTransform>("Dim", root->transform());
    dim->AddComponent<CanvasGroup>();
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    PopupReceiver* receiver = root->AddComponent<PopupReceiver>();
    receiver->animator = animator;
    return {root, content->transform(), animator, receiver};
}

class AnimatorFixture : public ::testing::Test {
protected:
    testing::World world;
};

TEST_F(AnimatorFixture, PopupSampleOpensAndClosesWithItsEventsInOrder) {
    Popup popup = MakePopup(AnimatorController::Load("Animations/PopupAnimator"));
    ASSERT_NE(popup.animator->runtimeAnimatorController(), nullptr);
    popup.receiver->Reset(true);
    world.Step(1);
    EXPECT_EQ(popup.animator->GetCurrentStateName(), "Open");
    EXPECT_EQ(popup.receiver->calls, std::vector<std::string>{"StartEventAnimOpenPopup"});
    // After one step the clip is still near its start, so the content has not yet grown to full
    // size.
    EXPECT_LT(popup.content->localScale().x, 0.8f);
    world.StepSeconds(0.35);
    EXPECT_EQ(popup.receiver->calls.back(), "EndEventAnimOpenPopup");
    EXPECT_FLOAT_EQ(popup.content->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup.root->transform()->Find("Dim")->GetComponent<CanvasGroup>()->alpha, 0.8f);

    // Cleared so that the list compared below holds the closing events alone.
    popup.receiver->calls.clear();
    popup.receiver->Reset(false);
    world.StepSeconds(0.3);
    EXPECT_EQ(popup.receiver->calls,
              (std::vector<std::string>{"StartEventAnimClosePopup", "EndEventAnimClosePopup"}));
    // The end event cleared both parameters; the popup rests closed, not reopened.
    EXPECT_FALSE(popup.animator->GetBool("open"));
    EXPECT_FALSE(popup.animator->GetBool("close"));
    EXPECT_EQ(popup.animator->GetCurrentStateName(), "Close");
    EXPECT_FLOAT_EQ(popup.content->localScale().x, 0.6f);
    world.ExpectNoErrors();
}

// Two states on one clip each: Spin (loops, a "Tick" event at 0.5 of 1 s) and
// Rest; transitions by trigger, by an int after exit time, and from any state
// by a float.
std::shared_ptr<const AnimatorController> SpinController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"go", AnimatorParameterType::Trigger},
                              {"stage", AnimatorParameterType::Int},
                              {"panic", AnimatorParameterType::Float}};
    // One key at 0 is enough: Rest animates the same angle as Spin, so entering it turns the wheel
    // back to 0 instead of leaving it where Spin stopped.
    controller->states.push_back({"Rest",
                                  AnimationClip::Parse(R"({"name": "Rest", "curves": [
        {"property": "localEulerAngles.z", "keys": [{"time": 0, "value": 0}]}]})",
                                                       "rest"),
                                  1.0f});
    controller->states.push_back({"Spin",
                                  AnimationClip::Parse(R"({"name": "Spin", "loop": true, "curves": [
        {"property": "localEulerAngles.z", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}],
        "events": [{"time": 0.5, "function": "Tick"}]})",
                                                       "spin"),
                                  1.0f});
    using Mode = AnimatorCondition::Mode;
    // Each entry gives the source state, the target state, whether to wait for the exit time, that
    // time in clip lengths, and the conditions. States are numbered in the order they were pushed,
    // Rest 0 and Spin 1, and -1 stands for any state. An exit time of 2 on the 1 s Spin clip means
    // 2 s at normal speed.
    controller->transitions = {
        {0, 1, false, 1.0f, {{"go", Mode::If, 0.0f}}},
        {1, 0, true, 2.0f, {{"stage", Mode::Equals, 3.0f}}},
        {-1, 0, false, 1.0f, {{"panic", Mode::Greater, 0.5f}}},
    };
    return controller;
}

class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Awake() override {
        AnimationEvents::Register(this, "Tick", [this] { ++ticks; });
    }
};

TEST_F(AnimatorFixture, TransitionsFollowTriggersExitTimesAndAnyState) {
    GameObject* go = GameObject::Create("Wheel");
    Animator* animator = go->AddComponent<Animator>();
    animator->SetController(SpinController());
    Ticker* ticker = go->AddComponent<Ticker>();
    world.Step(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Rest");

    animator->SetTrigger("go");
    world.Step(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Spin");
    world.Step(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Spin"); // the trigger was used up by the transition

    animator->SetInteger("stage", 3);
    // Spin has now run for a little over 1.5 s. It has passed its event at 0.5 and again at 1.5,
    // which makes two ticks, but not the exit time at 2.0, although the int condition already
    // holds. The next 0.6 s carries it past 2.0.
    world.StepSeconds(1.5);
    EXPECT_EQ(animator->GetCurrentStateName(), "Spin"); // waits for two full turns
    EXPECT_EQ(ticker->ticks, 2);
    world.StepSeconds(0.6);
    EXPECT_EQ(animator->GetCurrentStateName(), "Rest");
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);

    // With stage no longer 3, the exit-time transition cannot fire, and only the one from any
    // state can end this second spin.
    animator->SetInteger("stage", 0);
    animator->SetTrigger("go");
    animator->speed = 2.0f;
    world.StepSeconds(0.5);
    // The wheel turns 90 degrees per second of clip, so the tolerance of 3 degrees allows 1/30 s
    // of clip, or 1/60 s of world time at double speed. Expecting slightly less than 90 keeps
    // clear of the loop point, where the angle drops back to 0.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.0f * 0.98f, 3.0f); // double speed: ~1 s of clip
    animator->SetEnabled(false);
    const float held = go->transform()->localEulerAngles().z;
    world.StepSeconds(0.3);
    // An exact comparison, as a disabled animator must not write the pose at all.
    EXPECT_EQ(go->transform()->localEulerAngles().z, held);
    animator->SetEnabled(true);
    animator->SetFloat("panic", 1.0f);
    world.Step(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Rest");
    world.ExpectNoErrors();
}

TEST_F(AnimatorFixture, BadInputIsLoggedOnceAndNothingBreaks) {
    GameObject* go = GameObject::Create("Lonely");
    Animator* animator = go->AddComponent<Animator>();
    animator->SetController(SpinController()); // nobody registered "Tick"
    animator->SetTrigger("go");
    animator->SetBool("missing", true);
    animator->SetBool("missing", true);
    animator->Play("Nowhere");
    // Three seconds take Spin past its event more than once, yet the missing handler may be
    // reported only once. The same goes for the parameter set twice above. The unknown state name
    // is ignored, so the trigger still starts Spin.
    world.StepSeconds(3.0);
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "'Tick'"), 1);
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "'missing'"), 1);
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "'Nowhere'"), 1);

    // Declares the coming error as expected; otherwise the ExpectNoErrors call at the end would
    // fail on it.
    world.AllowError("Ghost.json");
    EXPECT_EQ(AnimatorController::Load("Animations/Ghost"), nullptr);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Ghost.json"), 1);
    world.ExpectNoErrors();
}

TEST_F(AnimatorFixture, WholeNumbersBeyondIntRangeKeepTheirDefaultWithAWarning) {
    // 1e10 is too large for an int, and -4294967295 would turn into 1 if cut to 32 bits, so a
    // wrapped value would look plausible. The event with 7 shows that one bad number does not
    // spoil its neighbours.
    auto clip = AnimationClip::Parse(R"({"name": "Tick", "events": [
        {"time": 0.1, "function": "A", "int": 1e10},
        {"time": 0.2, "function": "B", "int": -4294967295},
        {"time": 0.3, "function": "C", "int": 7}]})",
                                     "ticks");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(clip->events[0].intParameter, 0);
    EXPECT_EQ(clip->events[1].intParameter, 0);
    EXPECT_EQ(clip->events[2].intParameter, 7);

    // 3e9 fits an unsigned 32-bit number but not a signed one.
    auto controller = AnimatorController::Parse(
        R"({"parameters": [{"name": "n", "type": "int", "default": 3e9}], "states": [{"name": "Idle"}]})",
        "counter");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->FindParameter("n"), nullptr);
    EXPECT_EQ(controller->FindParameter("n")->defaultInt, 0);
    // Two events and one parameter default, each with its own warning.
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "out of range"), 3);
}

TEST_F(AnimatorFixture, PlayStartsAStateAtANormalizedTimeAndEventsBeforeItAreSkipped) {
    GameObject* go = GameObject::Create("Wheel");
    Animator* animator = go->AddComponent<Animator>();
    animator->SetController(SpinController());
    Ticker* ticker = go->AddComponent<Ticker>();
    animator->Play("Spin", 0.75f);
    // A zero-length update applies the pose without moving time: 0.75 of the way to 90 degrees is
    // 67.5. The event at 0.5 lies before the starting point and must not fire to catch up.
    animator->Update(0.0f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 67.5f, 1e-3f);
    animator->Update(0.5f); // wraps past 1.0 to 0.25: no tick yet
    EXPECT_EQ(ticker->ticks, 0);
    // The clip moves from 0.25 to exactly 0.5, so an event fires when the time lands on it, not
    // only once it has been passed.
    animator->Update(0.25f);
    EXPECT_EQ(ticker->ticks, 1);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST_F(AnimatorFixture, InterfaceAndSpritePropertiesAreKeyable) {
    auto controller = std::make_shared<AnimatorController>();
    // The colour curves reach different components, an Image on Bar and a SpriteRenderer on Glow.
    // The "active" curve is stepped, so it holds 1 until its key at 0.9; a straight line would
    // already be down to about 0.44 at 0.5 s.
    controller->states.push_back({"Show",
                                  AnimationClip::Parse(R"({"name": "Show", "curves": [
        {"path": "Bar", "property": "sizeDelta.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 535}]},
        {"path": "Bar", "property": "color.a", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"path": "Glow", "property": "color.g", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        {"path": "Glow", "property": "active", "keys": [{"time": 0, "value": 1, "curve": "stepped"}, {"time": 0.9, "value": 0}]}
        ]})",
                                                       "show"),
                                  1.0f});
    GameObject* root = GameObject::Create<RectTransform>("Hud");
    GameObject* bar = GameObject::Create<RectTransform>("Bar", root->transform());
    auto* image = bar->AddComponent<Image>();
    GameObject* glow = GameObject::Create("Glow", root->transform());
    auto* sprite = glow->AddComponent<SpriteRenderer>();
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(controller);
    animator->Update(0.0f);
    animator->Update(0.5f);
    // Halfway through the clip, 535 gives 267.5. The cast is valid because Bar was created with a
    // RectTransform.
    EXPECT_NEAR(static_cast<RectTransform*>(bar->transform())->sizeDelta().x, 267.5f, 1e-3f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-4f);
    EXPECT_TRUE(glow->activeSelf());
    // Brings the clip to 0.95 s, just past the key that switches Glow off.
    animator->Update(0.45f);
    EXPECT_FALSE(glow->activeSelf());
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine
