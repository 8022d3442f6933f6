/*
 * Tests CanvasManager, which creates screens from templates, sorts them into layers and reuses
 * hidden ones. A test describes its screens as rows, loads a scene with them and steps one frame,
 * which also pushes the start list. From then on Push shows a screen and Pop hides it; a hidden
 * instance waits under its id until the next Push takes it up. Results are read from the layer
 * contents, the manager's own tables, counters in the screens and the log. Drawing order, clicks,
 * menu music and the camera's far plane are covered as well.
 */
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_test_support.h"

#include "toolkit/ui/menu_music.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace screentest {
namespace {

using engine::Color;
using engine::Vector2;

using Names = std::vector<std::string>;

// Home (menu), Setting and Win (popups), Loading (always on top), Spin (a
// popup that exists at most once).
SceneSetup ThreeLayers(std::vector<eUIName> startMenu = {}) {
    return SceneSetup{
        {
            Row(eUIName::HomeMenu, eUIType::Menu, ScreenTemplate("Home", eUIType::Menu)),
            Row(eUIName::SettingPopup, eUIType::Popup, ScreenTemplate("Setting", eUIType::Popup)),
            Row(eUIName::WinPopup, eUIType::Popup, ScreenTemplate("Win", eUIType::Popup)),
            Row(eUIName::LoadingPopup, eUIType::AlwaysOnTop, ScreenTemplate("Loading", eUIType::AlwaysOnTop)),
            Row(eUIName::SpinPopup, eUIType::Popup, ScreenTemplate<SoloScreen>("Spin", eUIType::Popup)),
        },
        std::move(startMenu)};
}

// Gives null both when the push fails and when the screen is of another class, so callers that
// depend on the result should check it first.
CountingScreen* PushCounting(CanvasManager* manager, eUIName id, const UIArgs& args = {}) {
    return dynamic_cast<CountingScreen*>(manager->Push(id, args));
}

TEST(CanvasManager, BuildsLayerRootsInOrderAndPushesTheStartListOnTheFirstFrame) {
    ScreenWorld w;
    // The None entry in the start list is skipped without an error, unlike a direct Push of None.
    // The remaining entries are spread over three layers, and within a layer they keep the order
    // of the list.
    CanvasManager* manager =
        LoadScreenScene("Menus", ThreeLayers({eUIName::None, eUIName::WinPopup, eUIName::HomeMenu,
                                              eUIName::SettingPopup, eUIName::LoadingPopup}));
    ASSERT_NE(manager, nullptr);
    Names roots;
    for (int i = 0; i < manager->transform()->childCount(); ++i)
        roots.push_back(manager->transform()->GetChild(i)->gameObject()->name);
    EXPECT_EQ(roots, (Names{"Menu", "Popup", "AlwaysOnTop"}));
    // Layer roots fill the canvas.
    auto* popupRoot = static_cast<engine::RectTransform*>(manager->DictMenu[eUIType::Popup].Get());
    // Anchors at opposite corners with a size delta of zero make the root take exactly the size of
    // its parent.
    EXPECT_EQ(popupRoot->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(popupRoot->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(popupRoot->sizeDelta(), Vector2(0, 0));
    EXPECT_TRUE(LayerContents(manager, eUIType::Popup).empty()) << "nothing is pushed before the first frame";

    w.world.Step();
    EXPECT_EQ(LayerContents(manager, eUIType::Menu), (Names{"Home"}));
    EXPECT_EQ(LayerContents(manager, eUIType::Popup), (Names{"Win", "Setting"}));
    EXPECT_EQ(LayerContents(manager, eUIType::AlwaysOnTop), (Names{"Loading"}));
    EXPECT_EQ(manager->FindEnabling(eUIName::WinPopup)->uiName, eUIName::WinPopup);
    w.world.ExpectNoErrors();
}

TEST(CanvasManager, ReusesTheInstanceHiddenLastAndShowsItOnTop) {
    ScreenWorld w;
    CanvasManager* manager = LoadScreenScene("Menus", ThreeLayers());
    w.world.Step();

    CountingScreen* first = PushCounting(manager, eUIName::SettingPopup, {std::any(7)});
    ASSERT_NE(first, nullptr);
    manager->Push(eUIName::WinPopup);
    first->Pop();
    EXPECT_FALSE(manager->IsShowing(eUIName::SettingPopup));
    // A double entry would let two later pushes both return this one instance, so the second push
    // below could not create a new one.
    first->Pop(); // already hidden: must not be stacked twice

    CountingScreen* again = PushCounting(manager, eUIName::SettingPopup, {std::any(8)});
    EXPECT_EQ(again, first);
    // Each push hands over its arguments and initialises the screen again, even when the instance
    // is reused. Here the second push replaces the stored 7 with 8.
    EXPECT_EQ(first->inits, 2);
    EXPECT_EQ(first->enables, 2);
    EXPECT_EQ(std::any_cast<int>(first->lastArgs.at(0)), 8);
    EXPECT_EQ(LayerContents(manager, eUIType::Popup), (Names{"Win", "Setting"})) << "shown again on top";
    // Hidden once, so the next push while it shows makes a second instance.
    CountingScreen* second = PushCounting(manager, eUIName::SettingPopup);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager->ListUI[eUIName::SettingPopup].size(), 2u);

    // Two hidden instances come back last-hidden first.
    second->Pop();
    first->Pop();
    EXPECT_EQ(manager->Push(eUIName::SettingPopup), first);
    EXPECT_EQ(manager->Push(eUIName::SettingPopup), second);
    EXPECT_EQ(manager->ListUI[eUIName::SettingPopup].size(), 2u) << "reuse creates nothing";

    // By id, the instance created first is the one hidden.
    manager->Pop(eUIName::SettingPopup);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    w.world.ExpectNoErrors();
}

TEST(CanvasManager, DestroyedHiddenInstanceIsDroppedAndReplaced) {
    ScreenWorld w;
    CanvasManager* manager = LoadScreenScene("Menus", ThreeLayers());
    w.world.Step();
    BaseUI* first = manager->Push(eUIName::WinPopup);
    first->Pop();
    engine::Object::Destroy(first->gameObject());
    // The destroyed object is gone after this frame, but its entry is still in the hidden list.
    // The next push has to discard that entry and build a new screen.
    w.world.Step();

    BaseUI* fresh = manager->Push(eUIName::WinPopup);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(manager->IsShowing(eUIName::WinPopup));
    // The stale entry was removed, not merely passed over, so it cannot turn up in a later push.
    EXPECT_TRUE(manager->DictUIDisabled[eUIName::WinPopup].empty());
    EXPECT_EQ(LayerContents(manager, eUIType::Popup), (Names{"Win"}));
    w.world.ExpectNoErrors();
}

TEST(CanvasManager, PopByLayerHidesOneScreenPerIdWhoseOwnTypeMatches) {
    ScreenWorld w;
    SceneSetup setup = ThreeLayers();
    // Listed under the popup layer, but the screen itself says it is a menu.
    setup.rows.push_back(
        Row(eUIName::TutorialPopup, eUIType::Popup, ScreenTemplate("Tutorial", eUIType::Menu)));
    CanvasManager* manager = LoadScreenScene("Menus", setup);
    w.world.Step();
    // The two Win instances share one id, which makes the limit of one hidden screen per id
    // visible: the first call hides winA and setting, the second call hides winB.
    BaseUI* winA = manager->Push(eUIName::WinPopup);
    BaseUI* winB = manager->Push(eUIName::WinPopup);
    BaseUI* setting = manager->Push(eUIName::SettingPopup);
    BaseUI* home = manager->Push(eUIName::HomeMenu);
    BaseUI* tutorial = manager->Push(eUIName::TutorialPopup);

    EXPECT_TRUE(manager->IsHaveUIShowing(eUIType::Popup));
    manager->Pop(eUIType::Popup);
    EXPECT_FALSE(winA->gameObject()->activeSelf());
    EXPECT_TRUE(winB->gameObject()->activeSelf()) << "at most one per id";
    EXPECT_FALSE(setting->gameObject()->activeSelf());
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_TRUE(tutorial->gameObject()->activeSelf());
    manager->Pop(eUIType::Popup);
    // Tutorial is still active and is listed in the popup row, yet it does not count here, because
    // the screen's own type decides. For the same reason the menu question is answered with yes.
    EXPECT_FALSE(manager->IsHaveUIShowing(eUIType::Popup));
    EXPECT_TRUE(manager->IsHaveUIShowing(eUIType::Menu));
    EXPECT_FALSE(manager->IsHaveUIShowing(eUIType::AlwaysOnTop));
    w.world.ExpectNoErrors();
}

TEST(CanvasManager, ShowingFollowsTheScreensOwnSwitch) {
    ScreenWorld w;
    CanvasManager* manager = LoadScreenScene("Menus", ThreeLayers());
    w.world.Step();
    BaseUI* win = manager->Push(eUIName::WinPopup);

    manager->DictMenu[eUIType::Popup]->gameObject()->SetActive(false);
    EXPECT_TRUE(manager->IsShowing(eUIName::WinPopup)) << "active under an inactive parent still shows";
    manager->DictMenu[eUIType::Popup]->gameObject()->SetActive(true);

    // The object is switched off directly, without Pop, and the manager still reports it as
    // hidden, so it reads the object's own active flag instead of keeping a record.
    win->gameObject()->SetActive(false);
    EXPECT_FALSE(manager->IsShowing(eUIName::WinPopup));
    win->gameObject()->SetActive(true);
    engine::Object::Destroy(win->gameObject());
    // After this frame the screen no longer exists. Asking for it must give false and null,
    // without an error.
    w.world.Step();
    EXPECT_FALSE(manager->IsShowing(eUIName::WinPopup));
    EXPECT_EQ(manager->FindEnabling(eUIName::WinPopup), nullptr);
    w.world.ExpectNoErrors();
}

TEST(CanvasManager, SingletonScreenIsShownAgainInsteadOfCopied) {
    ScreenWorld w;
    CanvasManager* manager = LoadScreenScene("Menus", ThreeLayers());
    w.world.Step();
    EXPECT_EQ(SoloScreen::Instance(), nullptr);

    auto* solo = dynamic_cast<SoloScreen*>(manager->Push(eUIName::SpinPopup));
    ASSERT_NE(solo, nullptr);
    manager->Push(eUIName::WinPopup);
    // The screen is already showing, so it is moved to the top and initialised again but not
    // switched off and on: inits reaches 2 while enables stays at 1.
    EXPECT_EQ(manager->Push(eUIName::SpinPopup), solo);
    EXPECT_EQ(SoloScreen::created, 1) << "no copy ran its creation step";
    EXPECT_EQ(solo->enables, 1);
    EXPECT_EQ(solo->inits, 2);
    EXPECT_EQ(LayerContents(manager, eUIType::Popup), (Names{"Win", "Spin"}));
    EXPECT_EQ(SoloScreen::Instance(), solo);

    solo->Pop();
    EXPECT_EQ(manager->Push(eUIName::SpinPopup), solo);
    EXPECT_EQ(manager->ListUI[eUIName::SpinPopup].size(), 1u);
    // Gives any pending destruction a frame to happen, so that a duplicate or a wrongly removed
    // original would show up in the next check.
    w.world.Step();
    EXPECT_EQ(SoloScreen::Instance(), solo);
    w.world.ExpectNoErrors();
}

TEST(SingletonUI, FindsAHandPlacedScreenAndDestroysALaterOne) {
    ScreenWorld w;
    engine::GameObject* placed = engine::GameObject::Create<engine::RectTransform>("Placed");
    placed->SetActive(false);
    SoloScreen* first = placed->AddComponent<SoloScreen>();
    EXPECT_EQ(SoloScreen::Instance(), nullptr) << "an inactive screen is not found";
    placed->SetActive(true);
    EXPECT_EQ(SoloScreen::Instance(), first);

    // Held through a Ref because it turns false once the object is destroyed, whereas a raw
    // pointer could not be tested afterwards.
    engine::Ref<engine::GameObject> later = engine::GameObject::Create<engine::RectTransform>("Later");
    later->AddComponent<SoloScreen>();
    // The later screen's object is gone once this frame has run, and the placed one must remain
    // the instance.
    w.world.Step();
    EXPECT_FALSE(later) << "a second instance destroys its object";
    EXPECT_EQ(SoloScreen::Instance(), first);
    EXPECT_TRUE(SoloScreen::IsInstanceValid());
    w.world.ExpectNoErrors();
}

TEST(CanvasManager, RegistersIdsFromTheGameTableOnFirstUse) {
    ScreenWorld w;
    engine::Resources::RegisterTemplate(
        "UI/SettingPopup", [] { return ScreenTemplate("TableSetting", eUIType::Popup)->Build(); });
    // The scene brings no rows of its own, so Push has to look the id up in the game's table and
    // load the template registered above.
    CanvasManager* manager = LoadScreenScene("Menus", SceneSetup{});
    w.world.Step();

    BaseUI* setting = manager->Push(eUIName::SettingPopup);
    ASSERT_NE(setting, nullptr);
    // The first push also records the layer of the id in the manager's own table.
    EXPECT_EQ(manager->DictUIType[eUIName::SettingPopup], eUIType::Popup);
    EXPECT_EQ(LayerContents(manager, eUIType::Popup), (Names{"TableSetting"}));
    w.world.ExpectNoErrors();

    // Listed nowhere (None has no row), and listed with a template nobody registered.
    EXPECT_FALSE(manager->IsShowing(eUIName::None));
    EXPECT_TRUE(w.world.UnexpectedErrors().empty()) << "a question about an unknown id is not an error";
    EXPECT_EQ(manager->Push(eUIName::None), nullptr);
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "screen 'None'"), 1);
    w.world.AllowError("screen 'None'");
    // This id has a row, but its template path was never registered. The failure is therefore
    // reported twice, once with the path and once with the screen's name, and both texts must be
    // allowed.
    w.world.AllowError("UI/WinPopup");
    EXPECT_EQ(manager->Push(eUIName::WinPopup), nullptr);
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "screen 'WinPopup'"), 1);
    w.world.AllowError("screen 'WinPopup'");
    w.world.ExpectNoErrors();
}

TEST(CanvasManager, PopupsDrawAboveMenusAndTakeTheClicks) {
    ScreenWorld w;
    SceneSetup setup{{Row(eUIName::HomeMenu, eUIType::Menu,
                          ScreenTemplate("Home", eUIType::Menu, Color::blue(), {1080, 1920})),
                      Row(eUIName::SettingPopup, eUIType::Popup,
                          ScreenTemplate("Setting", eUIType::Popup, Color::red(), {600, 600}))},
                     {eUIName::SettingPopup, eUIName::HomeMenu}};
    CanvasManager* manager = LoadScreenScene("Menus", setup);
    w.world.Step();

    // The popup was pushed first, yet its layer is above the menu's.
    const Vector2 centre{540, 960};
    engine::uitest::SoftwareFrame frame;
    frame.Draw();
    // Both screens cover the centre, so red there means the popup is on top. At (100, 100) only
    // the larger Home screen lies under the point.
    EXPECT_TRUE(engine::uitest::IsNear(frame.PixelAt(540, 960), Color::red()));
    EXPECT_TRUE(engine::uitest::IsNear(frame.PixelAt(100, 100), Color::blue()));
    EXPECT_EQ(engine::EventSystem::RaycastTopmost(centre)->name, "Setting");
    // Press and release each get a frame of their own, so the input is processed as two separate
    // changes and arrives as a click.
    auto tap = [&](Vector2 at) {
        engine::Input::InjectMouseButton(0, true, at);
        w.world.Step();
        engine::Input::InjectMouseButton(0, false, at);
        w.world.Step();
    };
    tap(centre);
    tap({100, 100});
    EXPECT_EQ(Clicks(), (Names{"Setting", "Home"}));

    // With the popup hidden, the same point must reach the menu below it, so a hidden screen may
    // not go on catching clicks.
    manager->Pop(eUIName::SettingPopup);
    Clicks().clear();
    tap(centre);
    EXPECT_EQ(Clicks(), (Names{"Home"}));
    w.world.ExpectNoErrors();
}

// Writes each call down as one line of text, so a test can compare the whole sequence at once. The
// first case expects "play BGUI loop -1", which is name, loop flag and variant.
class RecordingMusic : public MenuMusic {
public:
    void PlayMusic(std::string_view musicName, bool loop, int variant) override {
        calls.push_back("play " + std::string(musicName) + (loop ? " loop " : " once ") +
                        std::to_string(variant));
    }
    void StopMusic() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

TEST(CanvasManager, MenuSceneStartsTheMenuMusicAndOtherScenesStopIt) {
    struct Case {
        const char* scene;
        Names expected;
    };
    for (const Case& c : {Case{"Home", {"play BGUI loop -1"}}, Case{"GamePlay", {"stop"}}}) {
        SCOPED_TRACE(c.scene);
        ScreenWorld w;
        // The test keeps its own share of the recorder so that it can read the calls after
        // registering it.
        auto music = std::make_shared<RecordingMusic>();
        MenuMusic::Register(music);
        LoadScreenScene(c.scene, SceneSetup{});
        // Loading the scene alone makes no music call; that happens only once frames run.
        EXPECT_TRUE(music->calls.empty());
        // Three frames, yet a single call is expected, so the choice is made once and not on each
        // frame.
        w.world.Step(3);
        EXPECT_EQ(music->calls, c.expected);
        w.world.ExpectNoErrors();
    }
}

TEST(CanvasManager, FarClipFollowsWhetherAPopupShowsInTheMenuScene) {
    ScreenWorld w;
    SceneSetup setup = ThreeLayers();
    setup.withMainCamera = true;
    CanvasManager* manager = LoadScreenScene("Home", setup);
    w.world.Step();
    engine::Camera* camera = manager->_cam.Get();
    ASSERT_NE(camera, nullptr);

    // A value that neither outcome below uses, so a change by the manager would be noticed.
    camera->farClipPlane = 1000;
    manager->SetCamerafarClipPlane();
    EXPECT_EQ(camera->farClipPlane, 1000) << "no popup at all changes nothing";
    BaseUI* setting = manager->Push(eUIName::SettingPopup);
    // Win exists but is hidden, while Setting still shows. One visible popup is enough for the
    // short distance of 20.
    manager->Push(eUIName::WinPopup)->Pop();
    manager->SetCamerafarClipPlane();
    EXPECT_EQ(camera->farClipPlane, 20);
    setting->Pop();
    manager->SetCamerafarClipPlane();
    // Both popups now exist but are hidden, which gives 60. That differs from the first check,
    // where no popup had been created and the value was left alone.
    EXPECT_EQ(camera->farClipPlane, 60);
    w.world.ExpectNoErrors();
}

} // namespace
} // namespace screentest
