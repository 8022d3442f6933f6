/*
 * Exercises MixSkinManager on a small sample skeleton, in its world form and its canvas form.
 * MascotWorld holds a private test world with the mixer in it and builds skeletons on request; a
 * test then calls the mixer and reads the outcome back from the skeleton, its animation state or
 * the world's log. Work that spans several frames moves on only when the test steps the world.
 * Expected error texts are allowed by name, so ExpectNoErrors still reports anything else.
 */
#include "engine/objects/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_asset.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"

#include "toolkit/skeleton/mix_skin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varnel::SpineAnimation {
namespace {

using Names = std::vector<std::string>;

// The sample mascot: slots armL, armR, body, head, hat; skins default,
// hat_red, hat_blue, glow; animations "animation" (1 s), "jump" (0.8 s),
// "wave" (1 s).
class MascotWorld {
public:
    // The world member is constructed before this body runs, so the mixer's object is created
    // inside it. The fixture only refers to the mixer and never deletes it.
    MascotWorld() { mixer = engine::GameObject::Create("Mixer")->AddComponent<MixSkinManager>(); }

    // A skeleton of either kind, set up while inactive as a template is; with
    // activate false it is not built yet.
    template <class TSke> TSke* Make(bool activate = true) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Mascot");
        // Activation is what builds the skeleton, so the object stays off until the data asset has
        // been assigned.
        go->SetActive(false);
        auto* ske = go->AddComponent<TSke>();
        ske->skeletonDataAsset = engine::SkeletonDataAsset::Load("Skeletons/Mascot");
        if (activate)
            go->SetActive(true);
        return ske;
    }

    // Returns the images in the order the skeleton lists its quads, which here follows the slots:
    // index 2 is the body and, when a hat is worn, the last entry is the hat. A slot with nothing
    // attached gives no entry, so the default look has four images rather than five.
    static Names Images(const engine::SkeletonInstance& ske) {
        Names images;
        for (const engine::AttachmentQuad& quad : ske.LocalQuads())
            images.push_back(quad.image);
        return images;
    }

    engine::testing::World world;
    MixSkinManager* mixer = nullptr;
};

TEST(MixSkinManager, CombinesTheNamedSkinsIntoOneNamedAfterTheFirst) {
    struct Case {
        Names skins;
        const char* expectedName;
        Names expectedImages;
        int errors;
    };
    // A skin name that is not found costs one error and adds nothing, yet it still names the
    // result when it comes first. With "x" and "y" both missing, the result is called "x", shows
    // the default images and leaves two errors.
    const Case cases[] = {
        {{"hat_red", "glow"},
         "hat_red",
         {"Mascot/Arm", "Mascot/Arm", "Mascot/BodyGlow", "Mascot/Head", "Mascot/HatRed"},
         0},
        {{"nope", "hat_blue"},
         "nope",
         {"Mascot/Arm", "Mascot/Arm", "Mascot/Body", "Mascot/Head", "Mascot/HatBlue"},
         1},
        {{"x", "y"}, "x", {"Mascot/Arm", "Mascot/Arm", "Mascot/Body", "Mascot/Head"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedName);
        // Each case runs for both kinds of skeleton, in a new world each time, so the error count
        // starts from zero.
        for (bool isWorld : {true, false}) {
            MascotWorld w;
            w.world.AllowError("is null");
            engine::SkeletonInstance* ske = nullptr;
            if (isWorld) {
                auto* world = w.Make<engine::SkeletonAnimation>();
                w.mixer->ChangeSkinSkeleton(world, c.skins);
                ske = world;
            } else {
                auto* graphic = w.Make<engine::SkeletonGraphic>();
                w.mixer->ChangeSkinSkeleton(graphic, c.skins);
                ske = graphic;
            }
            // Ends the test here when no skin was set, because the next line dereferences it.
            ASSERT_TRUE(ske->GetSkeleton()->GetSkin());
            EXPECT_EQ(ske->GetSkeleton()->GetSkin()->Name(), c.expectedName);
            EXPECT_EQ(MascotWorld::Images(*ske), c.expectedImages) << "shown at once, without a frame";
            EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "Name skin"), c.errors);
            w.world.ExpectNoErrors();
        }
    }
}

TEST(MixSkinManager, DeferredOperationsWaitUntilTheSkeletonIsBuilt) {
    MascotWorld w;
    // Neither object is activated, so there is no skeleton to act on yet and the mixer has to hold
    // the requests below.
    auto* late = w.Make<engine::SkeletonGraphic>(false);
    auto* doomed = w.Make<engine::SkeletonAnimation>(false);
    int starts = 0;
    int completes = 0;
    w.mixer->SetAnimation(
        late, "wave", true, 2.0f, [&] { ++completes; }, [&] { ++starts; });
    w.mixer->SetSkinSkeleton(late, {"hat_blue"});
    w.mixer->SetAnimation(doomed, "jump", false);
    w.world.Step(3);
    EXPECT_FALSE(late->IsValid());

    // The "jump" request for this object is still waiting. Its wait has to end quietly once the
    // object is gone, which the ExpectNoErrors further down confirms.
    engine::Object::Destroy(doomed->gameObject());
    late->gameObject()->SetActive(true);
    // At 0.5 s a loop, ends fall near 0.5 s and 1.0 s, and the third would come near 1.5 s, so 1.3
    // s leaves room on both sides for a few frames of delay.
    w.world.StepSeconds(1.3); // "wave" at double speed: two loops
    EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(late, "wave"));
    EXPECT_EQ(late->GetAnimationState()->GetCurrent(0)->timeScale, 2.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 2) << "once per loop";
    EXPECT_EQ(MascotWorld::Images(*late).back(), "Mascot/HatBlue");
    w.world.ExpectNoErrors();

    w.world.AllowError("missing is null");
    w.mixer->SetAnimation(late, "missing", false);
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "missing is null"), 1);
    EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(late, "wave")) << "a missing animation changes nothing";
    w.world.ExpectNoErrors();
}

TEST(MixSkinManager, CountedLoopsCallBackFromTheCountOn) {
    MascotWorld w;
    auto* ske = w.Make<engine::SkeletonAnimation>();
    int starts = 0;
    std::vector<int> callBackAtLoop;
    int loops = 0;
    // Counts finished loops for the whole state. The mixer's callback runs before this listener
    // adds the loop that has just ended, hence the loops + 1 below: at the end of the third loop
    // the counter still reads 2 and 3 is stored. If that order changed, the recorded numbers would
    // shift by one.
    ske->GetAnimationState()->Complete += [&](engine::TrackEntry&) { ++loops; };
    w.mixer->SetAnimationLoopCount(
        ske, "wave", 3, 1.0f, [&] { callBackAtLoop.push_back(loops + 1); }, [&] { ++starts; });
    // The 1 s animation ends at 1, 2, 3, 4 and 5 s. The count of 3 is a threshold, not a stop:
    // loops 1 and 2 pass silently, and the later ones call back.
    w.world.StepSeconds(5.5);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(callBackAtLoop, (std::vector<int>{3, 4, 5}));
    w.world.ExpectNoErrors();
}

TEST(MixSkinManager, FadeSnapsToItsTargetAndCallsBackOnce) {
    MascotWorld w;
    auto* ske = w.Make<engine::SkeletonGraphic>();
    ske->GetSkeleton()->color.a = 0.0f;
    int done = 0;
    int frames = 0;
    w.world.Step();
    w.mixer->SetFadeOpacity(ske, 1.0f, 10.0f, [&] { ++done; });
    // At speed 10 and 60 frames a second, one step closes 10/60, a sixth, of the remaining gap.
    // Once the gap is down to about 0.05, alpha jumps to exactly 1 and the loop ends. The limit of
    // 100 keeps a fade that never arrives from hanging the test.
    while (ske->GetSkeleton()->color.a < 1.0f && frames < 100) {
        w.world.Step();
        ++frames;
    }
    // (5/6)^n falls to 0.05 in 17 steps; the first ran inside the call.
    EXPECT_EQ(frames, 16);
    // Further frames after arrival would expose a callback that fires more than once.
    w.world.Step(10);
    EXPECT_EQ(done, 1);

    w.mixer->SetFadeOpacity(ske, 0.0f, 1.0f, [&] { ++done; });
    w.mixer->StopAllRoutines();
    // Alpha is read after the stop, so the comparison holds whatever the fade's first step did.
    // The stopped fade may neither move it again nor call back.
    const float stopped = ske->GetSkeleton()->color.a;
    w.world.Step(10);
    EXPECT_EQ(ske->GetSkeleton()->color.a, stopped);
    EXPECT_EQ(done, 1);
    w.world.ExpectNoErrors();
}

TEST(MixSkinManager, ColoursNamedSlotsAndReportsMissingOnes) {
    MascotWorld w;
    auto* ske = w.Make<engine::SkeletonAnimation>();
    w.world.AllowError("Slot tail was not found");
    // With the missing name first in the list, a red head shows that the work goes on past it. The
    // body was not named and keeps its white.
    w.mixer->SetColorSkeletonSlot(ske, {"tail", "head"}, engine::Color::red());
    EXPECT_EQ(ske->GetSkeleton()->FindSlot("head")->color, engine::Color::red());
    EXPECT_EQ(ske->GetSkeleton()->FindSlot("body")->color, engine::Color::white());
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "Slot tail was not found"), 1);

    w.world.AllowError("has no MeshRenderer");
    w.mixer->SetOrderLayer(ske, 7);
    EXPECT_EQ(w.world.log().Count(engine::LogLevel::Error, "has no MeshRenderer"), 1);
    auto* renderer = ske->gameObject()->AddComponent<engine::SkeletonMeshRenderer>();
    // The same call now succeeds, so a failed attempt leaves nothing behind that would block a
    // renderer added later.
    w.mixer->SetOrderLayer(ske, 7);
    EXPECT_EQ(renderer->sortingOrder, 7);
    w.mixer->SetSortingLayer(ske, "UI");
    EXPECT_EQ(renderer->sortingLayerName, "UI");
    w.world.ExpectNoErrors();
}

TEST(MixSkinManager, TrackClearsAndDataSwap) {
    MascotWorld w;
    auto* ske = w.Make<engine::SkeletonGraphic>();
    engine::AnimationState* state = ske->GetAnimationState();
    state->SetAnimation(0, "wave", true);
    state->SetAnimation(1, "jump", true);
    state->SetAnimation(2, "animation", true);
    // Clears the tracks above 0 and leaves the base animation on track 0 playing.
    w.mixer->ClearTrackAdd(ske);
    EXPECT_TRUE(state->GetCurrent(0));
    EXPECT_FALSE(state->GetCurrent(1));
    EXPECT_FALSE(state->GetCurrent(2));

    // Swapping rebuilds the skeleton from the asset and then dresses it.
    ske->GetSkeleton()->scaleX = 3.0f; // marks the skeleton that must be replaced
    auto asset = engine::SkeletonDataAsset::Load("Skeletons/Mascot");
    w.mixer->SetSkeletonDataAsset(ske, asset, {"hat_red", "glow"});
    // The asset is the same one as before, so the scale returning to 1 is what proves that the
    // skeleton was really rebuilt.
    EXPECT_EQ(ske->GetSkeleton()->scaleX, 1.0f);
    EXPECT_TRUE(ske->isMaterialDirty);
    EXPECT_FALSE(ske->GetAnimationState()->GetCurrent(0)) << "the new state plays nothing";
    EXPECT_TRUE(MixSkinManager::IsSameSkeletonDataAsset(ske, asset));
    EXPECT_EQ(ske->GetSkeleton()->GetSkin()->Name(), "hat_red");
    EXPECT_EQ(MascotWorld::Images(*ske)[2], "Mascot/BodyGlow");
    EXPECT_FLOAT_EQ(MixSkinManager::GetDurationOfAnimation(ske, "jump"), 0.8f);
    w.world.ExpectNoErrors();
}

} // namespace
} // namespace Varnel::SpineAnimation
