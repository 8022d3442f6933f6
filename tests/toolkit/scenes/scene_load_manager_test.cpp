/*
 * Runs the scene loader and its loading overlay in a simulated world, frame by frame, and checks
 * the order in which things happen. LoaderWorld hooks into events, scene loads and overlay states
 * and appends each to one timeline, which tests compare as a whole, so a missing, repeated or
 * misplaced step fails. A test starts a load, then calls Run to let frames pass, because loads and
 * animations progress only while the world is stepped. The hooks are reached through one shared
 * object, and tests replace single ones after building the LoaderWorld.
 */
#include "engine/animation/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/scenes/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/scenes/loading_transition_fx.h"
#include "toolkit/scenes/scene_load_hooks.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/skeleton/mix_skin_manager.h"

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Timeline = std::vector<std::string>;
using Varnel::EventDispatcher;
using Varnel::EventID;
using Varnel::EventListener;

// A world with the scenes "Play", "Home" and "GamePlay" (each one marker
// object), the play scene loaded, and the loader, the skin mixer and the
// overlay kept across loads. Everything that happens lands in the timeline:
// the bus posts, the counters refresh, killed tweens, scene loads (with
// whether the overlay covered the screen then) and the overlay's states.
class LoaderWorld {
public:
    LoaderWorld() {
        engine::Screen::SetSize(1080, 1920);
        engine::UISystem::Install();
        for (const char* name : {"Play", "Home", "GamePlay", "RecordScene"})
            engine::SceneManager::RegisterScene(name,
                                                [name](engine::Scene) { engine::GameObject::Create(name); });
        engine::SceneManager::LoadScene("Play");

        engine::GameObject* services = engine::GameObject::Create("Services");
        loader = services->AddComponent<SceneLoadManager>();
        services->AddComponent<Varnel::SpineAnimation::MixSkinManager>();
        // A Single load destroys the objects of the old scene, so the loader and the overlay must
        // be exempt to finish the load they started.
        engine::Object::DontDestroyOnLoad(services);
        auto overlayTemplate = std::make_shared<const engine::Template>("LoadingTransitionFX",
                                                                        &LoadingTransitionFX::BuildOverlay);
        engine::GameObject* overlayObject = engine::Object::Instantiate(overlayTemplate);
        engine::Object::DontDestroyOnLoad(overlayObject);
        overlay = overlayObject->GetComponent<LoadingTransitionFX>();

        SceneLoadHooks::Get().refreshDisplayedCounters = [this] { timeline.push_back("counters"); };
        for (EventID id : {EventID::ResetTime, EventID::UpdateCanvas})
            EventDispatcher::RegisterListener(
                id, EventListener(nullptr, "record", [this, id](engine::Component*, auto&) {
                    timeline.push_back(Varnel::ToString(id));
                }));
        engine::SceneManager::AddSceneLoaded([this](engine::Scene scene, engine::LoadSceneMode) {
            // Coverage is sampled at the moment of the load, which is how the tests prove that the
            // player never sees the switch.
            timeline.push_back("loaded " + scene.name() + (IsCovered() ? " (covered)" : " (visible)"));
        });
        // One frame lets startup settle. Clearing afterwards keeps setup events out of the
        // timeline, and the state read here is the baseline for the first change Run reports.
        world.Step();
        timeline.clear();
        lastState = State();
    }

    std::string State() const { return overlay->animator->GetCurrentStateName(); }
    bool IsCovered() const {
        // Both conditions matter: an opaque group with its Cover object switched off hides
        // nothing. The 0.99 threshold tolerates float error at the end of a fade.
        return overlay->GetComponent<engine::CanvasGroup>()->alpha > 0.99f &&
               overlay->transform()->Find("Cover")->gameObject()->activeSelf();
    }
    // Steps frame by frame, noting each change of the overlay's state.
    void Run(double seconds) {
        // Counts 60 frames per second, so Run(0.5) steps 30 times; a fraction of a frame is
        // dropped.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            // The state is compared once per frame, so of two changes within one step only the
            // last is noted.
            if (State() != lastState) {
                lastState = State();
                timeline.push_back("state " + lastState);
            }
        }
    }
    void StartTween() {
        // Shared ownership keeps the number alive for the tween's callbacks after this function
        // returns.
        auto value = std::make_shared<float>(0.0f);
        // The tween lasts 10 seconds, longer than the test that starts it runs, so it ends by
        // being killed and not by finishing.
        engine::Tweens::To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f,
                                  10.0f)
            .OnKill([this] { timeline.push_back("tween killed"); });
    }

    // Declared first so that it is constructed before the constructor body starts creating scenes
    // and objects.
    engine::testing::World world;
    SceneLoadManager* loader = nullptr;
    LoadingTransitionFX* overlay = nullptr;
    Timeline timeline;
    std::string lastState;
};

TEST(SceneLoadManager, LoadBehindTheOverlayRunsTheWholeSequenceOnce) {
    LoaderWorld w;
    w.StartTween();
    w.loader->LoadSceneHome();
    w.Run(2.0);
    // Tweens are killed and the time is reset only once the screen is covered, and the canvas
    // update follows the load, before the overlay opens again.
    EXPECT_EQ(w.timeline, (Timeline{"state LoadingTransitionInType3", "tween killed", "counters", "ResetTime",
                                    "loaded Home (covered)", "UpdateCanvas",
                                    "state LoadingTransitionOutType3", "state LoadingTransitionIdle"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    EXPECT_FALSE(w.IsCovered());
    EXPECT_TRUE(w.loader->listSceneInfo.empty());
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Info, "Scene Home is loading..."), 1);
    w.world.ExpectNoErrors();
}

TEST(SceneLoadManager, PreloadHoldsAtNinetyPercentUntilAnOverlayLoadActivatesIt) {
    LoaderWorld w;
    // The first false holds back activation and the last one leaves the overlay out, so the scene
    // loads in the background while Play stays active.
    w.loader->LoadSceneGamePlay(false, engine::LoadSceneMode::Single, false);
    w.Run(1.0);
    // front() on an empty list would be undefined, so the test stops here if the entry is missing.
    ASSERT_EQ(w.loader->listSceneInfo.size(), 1u);
    const auto pending = w.loader->listSceneInfo.front()->loadingOperation;
    ASSERT_NE(pending, nullptr);
    // An operation that may not activate stops at 0.9; the last tenth belongs to the activation.
    EXPECT_FLOAT_EQ(pending->progress(), 0.9f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Play");
    EXPECT_TRUE(w.timeline.empty()) << "a pre-load resets nothing and posts nothing";

    // This call must pick up the waiting operation instead of starting another, which the single
    // "is loading" message below confirms.
    w.loader->LoadSceneGamePlay();
    w.Run(2.0);
    EXPECT_EQ(w.timeline, (Timeline{"state LoadingTransitionInType3", "counters", "ResetTime",
                                    "loaded GamePlay (covered)", "UpdateCanvas",
                                    "state LoadingTransitionOutType3", "state LoadingTransitionIdle"}));
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Info, "Scene GamePlay is loading..."), 1) << "one load";
    EXPECT_TRUE(w.loader->listSceneInfo.empty());
    w.world.ExpectNoErrors();
}

TEST(SceneLoadManager, StartActivatesThePreloadTheFirstLaunchAsksFor) {
    struct Case {
        bool isFirstOpenTime;
        const char* expectedScene;
    };
    // A later launch asks for Home, which is pre-loaded and becomes active. A first launch asks
    // for the current level, 4, so Play stays.
    for (const Case& c : {Case{false, "Home"}, Case{true, "Play"}}) {
        SCOPED_TRACE(c.expectedScene);
        LoaderWorld w;
        SceneLoadHooks::Get().isFirstOpenTime = [&c] { return c.isFirstOpenTime; };
        SceneLoadHooks::Get().currentLevel = [] { return 4; };
        w.loader->LoadSceneHome(false, engine::LoadSceneMode::Single, false);
        // Gives the pre-load time to reach its held state before the start asks for it.
        w.Run(0.5);
        w.loader->ActiveSceneStart();
        w.Run(0.5);
        // The first launch wants "Level_4", which nobody pre-loaded: Home stays held.
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.expectedScene);
        w.world.ExpectNoErrors();
    }
}

TEST(SceneLoadManager, RefusedLoadLogsDropsItsEntryAndUncovers) {
    for (bool useTransitionFX : {true, false}) {
        SCOPED_TRACE(useTransitionFX ? "behind the overlay" : "without the overlay");
        LoaderWorld w;
        // The loader is expected to log an error here; allowing it keeps ExpectNoErrors below
        // meaningful for any other.
        w.world.AllowError("Nowhere");
        w.loader->LoadSceneWithName("Nowhere", true, engine::LoadSceneMode::Single, useTransitionFX);
        w.Run(2.0);
        EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "Scene Nowhere is Null"), 1);
        // A leftover entry could make a later request for the same name look like a load already
        // under way.
        EXPECT_TRUE(w.loader->listSceneInfo.empty());
        EXPECT_FALSE(w.IsCovered());
        EXPECT_EQ(w.State(), LoadingTransitionFX::nameAnimIdle);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Play");
        for (const std::string& line : w.timeline)
            EXPECT_NE(line, "UpdateCanvas") << "nothing was activated";
        w.world.ExpectNoErrors();

        // The loader is not stuck: the next load goes through.
        w.loader->LoadSceneHome(true, engine::LoadSceneMode::Single, useTransitionFX);
        w.Run(2.0);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    }
}

TEST(SceneLoadManager, MarksTheRecordingSceneOnly) {
    LoaderWorld w;
    std::vector<bool> marks;
    SceneLoadHooks::Get().setIsRecord = [&](bool isRecord) { marks.push_back(isRecord); };
    w.loader->LoadSceneWithName("RecordScene");
    w.Run(2.0);
    w.loader->LoadSceneHome();
    w.Run(2.0);
    // Exactly one call per load: true for RecordScene, then false for Home, so the mark does not
    // stick after leaving.
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    w.world.ExpectNoErrors();
}

TEST(SceneLoadManager, HomeCoverUsesTheMascotAndItsUncoverEvenOnceHomeIsGone) {
    LoaderWorld w;
    bool isHomeUp = true;
    SceneLoadHooks::Get().isHomeMenuAlive = [&] { return isHomeUp; };
    engine::SkeletonGraphic* mascot = w.overlay->tutSke.Get();
    ASSERT_TRUE(mascot && mascot->IsValid());
    // The length is read from the animation itself, so the waits below follow the asset instead of
    // a fixed number.
    const float mascotSec =
        Varnel::SpineAnimation::MixSkinManager::GetDurationOfAnimation(mascot, "animation");
    // The checks at 0.3 seconds have to fall inside the animation.
    ASSERT_GT(mascotSec, 0.5f);

    w.loader->LoadSceneGamePlay();
    w.Run(0.3);
    EXPECT_TRUE(w.overlay->isHome);
    // Despite the Out in its name, this state is the covering half here; the timeline below shows
    // the uncovering as Out2Type4.
    EXPECT_EQ(w.State(), LoadingTransitionFX::nameAnimOutType4);
    EXPECT_TRUE(Varnel::SpineAnimation::MixSkinManager::IsCurrentAnimation(mascot, "animation"));
    EXPECT_NEAR(mascot->GetSkeleton()->color.a, 1.0f, 1e-6f);
    EXPECT_EQ(std::count(w.timeline.begin(), w.timeline.end(), "ResetTime"), 0)
        << "the mascot ends the cover";

    // Home disappears in the middle of the cover. The overlay must remember how it started, or it
    // would uncover with the wrong animation.
    isHomeUp = false;
    // Waits out the whole animation, plus 1.5 seconds for the load and the uncovering.
    w.Run(mascotSec + 1.5);
    EXPECT_EQ(w.timeline, (Timeline{"state LoadingTransitionOutType4", "counters", "ResetTime",
                                    "loaded GamePlay (covered)", "UpdateCanvas",
                                    "state LoadingTransitionOut2Type4", "state LoadingTransitionIdle"}));
    EXPECT_FALSE(w.overlay->isHome);
    EXPECT_LT(mascot->GetSkeleton()->color.a, 1.0f) << "fading out";
    w.world.ExpectNoErrors();
}

TEST(LoadingTransitionFX, FillBarMovesOnRealTimeAndCallsBackOnce) {
    LoaderWorld w;
    // With the time scale at zero anything driven by game time stands still, so the bar can fill
    // only on real time.
    engine::Time::SetTimeScale(0.0f);
    int filled = 0;
    int covered = 0;
    w.overlay->TransitionType2(
        0.5f, 2000.0f, [&] { ++filled; }, [&] { ++covered; });
    auto* bar = w.overlay->fillProgressImage->rectTransform();
    // Checked before any frame runs: the bar starts empty at once rather than showing its old
    // width.
    EXPECT_FLOAT_EQ(bar->sizeDelta().x, 0.0f);
    w.Run(1.0);
    // The first argument, 0.5, is the share of the full width to reach; the height stays at its
    // full value.
    EXPECT_FLOAT_EQ(bar->sizeDelta().x, w.overlay->sizeFill.x * 0.5f);
    EXPECT_FLOAT_EQ(bar->sizeDelta().y, w.overlay->sizeFill.y);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(covered, 1);
    w.overlay->EndLoadingInAnimEvent(); // a late clip event finds nothing pending
    EXPECT_EQ(covered, 1);
    w.world.ExpectNoErrors();
}

TEST(SceneLoadManager, UnloadsOnlyALoadedScene) {
    LoaderWorld w;
    w.world.AllowError("Home does not exist");
    w.loader->UnloadSceneWithName("Home");
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "Scene Home does not exist or has been activated"),
              1);

    // Additive keeps Play loaded, so another scene remains when Home is unloaded.
    w.loader->LoadSceneWithName("Home", true, engine::LoadSceneMode::Additive, false);
    w.Run(0.5);
    ASSERT_TRUE(engine::SceneManager::GetSceneByName("Home").IsValid());
    int unloaded = 0;
    w.loader->UnloadSceneWithName("Home", [&] { ++unloaded; });
    // Unloading takes frames, so the callback count and the scene's validity are read only after
    // stepping.
    w.Run(0.5);
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Home").IsValid());
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Info, "Scene Home is unloaded!!!"), 1);
    w.world.ExpectNoErrors();
}

// Formats numbers the way a device set to a comma-decimal language would.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(SceneLoadManager, CreationFixesNumberFormattingWhateverTheDeviceLanguage) {
    // A bare world instead of LoaderWorld, which would create a loader before the comma locale is
    // in place.
    engine::testing::World world;
    // The locale takes ownership of the facet and deletes it, so the plain new needs no matching
    // delete.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream before;
    before.imbue(std::locale());
    before << 1.5;
    // Proves that the comma is in effect, since otherwise the check after creation would pass
    // without the loader doing anything.
    ASSERT_EQ(before.str(), "1,5");

    engine::GameObject::Create("Loader")->AddComponent<SceneLoadManager>();
    // A stream takes the global locale when it is constructed, so this one has to be created after
    // the component.
    std::ostringstream after;
    after << 1.5;
    EXPECT_EQ(after.str(), "1.5");
    // The global locale belongs to the whole process, so it is put back for the tests that follow.
    std::locale::global(std::locale::classic());
    world.ExpectNoErrors();
}

} // namespace
