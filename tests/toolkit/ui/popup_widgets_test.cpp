/*
 * Drives popup animation, button scaling, the back key and counter labels frame by frame in a test
 * world. Each test builds its objects by hand, steps a known amount of time and reads the state
 * that results. Where a reaction is checked without a step in between, it has to happen within the
 * call itself.
 */
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/input/input.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/ui/android_back_button.h"
#include "toolkit/ui/button_scaler.h"
#include "toolkit/ui/displayed_counters.h"
#include "toolkit/ui/popup_animator_controller.h"
#include "toolkit/ui/text_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// A popup as the screens build it: the driver and the animator on the root,
// the content and the dimmer below, a click blocker beside them.
struct Popup {
    GameObject* root = nullptr;
    GameObject* blocker = nullptr;
    engine::Animator* animator = nullptr;
    PopupAnimatorController* controller = nullptr;
    // Holds "opened" and "closed" in the order the callbacks fire, so a repeated or early one
    // shows in the comparison.
    std::vector<std::string> calls;
};

// The callbacks keep a reference to popup, so it must stay in place while frames are stepped.
void Build(Popup& popup) {
    popup.root = GameObject::Create<engine::RectTransform>("Popup");
    GameObject::Create<engine::RectTransform>("Content", popup.root->transform())
        ->AddComponent<engine::CanvasGroup>();
    GameObject::Create<engine::RectTransform>("Dim", popup.root->transform())
        ->AddComponent<engine::CanvasGroup>();
    popup.blocker = GameObject::Create<engine::RectTransform>("Blocker", popup.root->transform());
    // Starts hidden, so finding it active later proves that the running clip switched it on.
    popup.blocker->SetActive(false);
    // The animator gets its parameters before the driver is added, because "open" is expected to
    // be set as soon as this function returns, with no frame stepped.
    popup.animator = popup.root->AddComponent<engine::Animator>();
    popup.animator->SetController(engine::AnimatorController::Load("Animations/PopupAnimator"));
    popup.controller = popup.root->AddComponent<PopupAnimatorController>();
    popup.controller->blockClickObj = popup.blocker;
    popup.controller->SetEventEndAnimOpenPopup([&popup] { popup.calls.push_back("opened"); });
    popup.controller->SetEventEndAnimClosePopup([&popup] { popup.calls.push_back("closed"); });
}

TEST(PopupAnimatorController, OpenAndCloseClipsBlockClicksAndEndIdle) {
    engine::testing::World world;
    Popup popup;
    Build(popup);
    ASSERT_TRUE(popup.animator->GetBool("open"));
    // 0.1 s lands inside the open clip, and the ten frames after it bring the total to 0.6 s, past
    // its end.
    world.Step(2, 0.05);
    EXPECT_TRUE(popup.blocker->activeSelf()) << "the open clip is playing";
    world.Step(10, 0.05);
    EXPECT_FALSE(popup.blocker->activeSelf());
    EXPECT_EQ(popup.calls, std::vector<std::string>{"opened"});

    popup.controller->CloseAnimator();
    world.Step(2, 0.05);
    EXPECT_TRUE(popup.blocker->activeSelf());
    world.Step(10, 0.05);
    EXPECT_FALSE(popup.blocker->activeSelf());
    EXPECT_EQ(popup.calls, (std::vector<std::string>{"opened", "closed"}));
    // Both flags have to drop when the close clip ends, otherwise the animator would not come to
    // rest in idle.
    EXPECT_FALSE(popup.animator->GetBool("open"));
    EXPECT_FALSE(popup.animator->GetBool("close"));

    // Every enable opens again from the start.
    popup.root->SetActive(false);
    popup.root->SetActive(true);
    EXPECT_TRUE(popup.animator->GetBool("open"));
    EXPECT_FALSE(popup.animator->GetBool("close"));
    world.ExpectNoErrors();
}

TEST(PopupAnimatorController, DisablingSwitchesOnlyAnOpenPopupToClosing) {
    struct Case {
        const char* name;
        bool open;
        bool close;
        bool expectOpen;
        bool expectClose;
    };
    // Only the first case changes: open turns into close. A popup already closing keeps its flag,
    // and an idle one must not start to close.
    for (const Case& c : {Case{"open", true, false, false, true}, Case{"closing", false, true, false, true},
                          Case{"idle", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        Popup popup;
        Build(popup);
        // Build leaves "open" set, so both flags are written outright to reach the closing and
        // idle states.
        popup.animator->SetBool("open", c.open);
        popup.animator->SetBool("close", c.close);
        // Disables the component alone, which keeps the object and its animator active for the
        // checks.
        popup.controller->SetEnabled(false);
        EXPECT_EQ(popup.animator->GetBool("open"), c.expectOpen);
        EXPECT_EQ(popup.animator->GetBool("close"), c.expectClose);
    }
}

TEST(ButtonScaler, AQuickTapStillEndsAtRestScaleOnRealTime) {
    engine::testing::World world;
    GameObject* object = GameObject::Create<engine::RectTransform>("Button");
    auto* scaler = object->AddComponent<ButtonScaler>();
    scaler->useAudio = false;
    scaler->endScale = {0.8f, 0.8f, 0.8f};
    engine::PointerEventData pointer;
    // With game time stopped, a tween on scaled time would leave the button at 1.0.
    engine::Time::SetTimeScale(0.0f);

    scaler->OnPointerDown(pointer);
    // A single 0.02 s frame leaves the scale between 1.0 and 0.8, so the release below comes while
    // the press tween is still under way.
    world.Step(1, 0.02);
    const float pressed = object->transform()->localScale().x;
    EXPECT_LT(pressed, 1.0f) << "the press tween runs while the game is paused";
    EXPECT_GT(pressed, 0.8f);
    scaler->OnPointerUp(pointer);
    // 0.12 s of real time must bring the scale back to 1.0, which fails if the unfinished press
    // tween goes on pulling towards 0.8.
    world.Step(6, 0.02);
    EXPECT_NEAR(object->transform()->localScale().x, 1.0f, 1e-4f);
    // The time scale is set through a static call, so it is put back for tests that run later in
    // the same process.
    engine::Time::SetTimeScale(1.0f);
    world.ExpectNoErrors();
}

TEST(AndroidBackButton, BackKeyPressesOnlyAnInteractableButton) {
    engine::testing::World world;
    engine::Input::Install();
    int clicks = 0;
    GameObject* object = GameObject::Create<engine::RectTransform>("Back");
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener([&] { ++clicks; });
    object->AddComponent<AndroidBackButton>();

    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    world.Step();
    world.Step(); // held: only the frame it went down counts
    EXPECT_EQ(clicks, 1);

    // The key has to come up first, so that the next key down counts as a new press. Without it
    // the count would stay at 1 even for a button that ignored its interactable state.
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    world.Step();
    button->SetInteractable(false);
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(TextData, ShowsItsCounterAndRefreshesOnDataChange) {
    engine::testing::World world;
    int coins = 1500;
    int level = 0;
    // The counters are functions that read the locals by reference, so changing coins or level
    // below is enough to change what they return.
    DisplayedCounters::Get().coinFake = [&] { return coins; };
    DisplayedCounters::Get().currentLevel = [&] { return level; };

    GameObject* coinObject = GameObject::Create<engine::RectTransform>("Coins");
    auto* coinText = coinObject->AddComponent<engine::Text>();
    coinObject->AddComponent<TextData>();
    GameObject* levelObject = GameObject::Create<engine::RectTransform>("Level");
    // Kept inactive while it is built, so that textType is already Level when the component is
    // first enabled.
    levelObject->SetActive(false);
    auto* levelText = levelObject->AddComponent<engine::Text>();
    levelObject->AddComponent<TextData>()->textType = TextData::TextType::Level;
    levelObject->SetActive(true);
    // 1500 is shortened to "1.5K", while 12 further down is shown in full. A level of 0 is still
    // written out.
    EXPECT_EQ(coinText->text, "1.5K");
    EXPECT_EQ(levelText->text, "Level: 0");

    coins = 12;
    level = 7;
    // The labels are read straight after the post, so listeners must refresh during the call and
    // not on the next frame.
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::UpdateData, nullptr);
    EXPECT_EQ(coinText->text, "12");
    EXPECT_EQ(levelText->text, "Level: 7");

    // A hidden counter stops listening.
    coinObject->SetActive(false);
    coins = 99;
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::UpdateData, nullptr);
    EXPECT_EQ(coinText->text, "12");
    world.ExpectNoErrors();
}

} // namespace
