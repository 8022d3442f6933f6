/*
 * Checks how SpineAnimationController filters, delays and drops animation requests before they
 * reach the skeleton on its object. The Mascot fixture assembles the object and, unless told
 * otherwise, steps one frame so that the controller has bound its skeleton. Tests then request
 * animations, step the world and compare what plays on track 0 with the controller's recorded name
 * and the log. A repeated name is skipped only while the controller still remembers it.
 */
#include "engine/objects/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_asset.h"
#include "engine/testing/world.h"

#include "toolkit/skeleton/spine_animation_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace Varnel::SpineAnimation {
namespace {

// The sample mascot ("animation" 1 s, "jump" 0.8 s, "wave" 1 s) with its
// controller on the same object, built while inactive as a template is.
struct Mascot {
    engine::testing::World world;
    engine::GameObject* object = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    SpineAnimationController* controller = nullptr;

    explicit Mascot(bool activate = true) {
        object = engine::GameObject::Create("Mascot");
        // Components are added while the object is off, so the asset is set before activation
        // builds the skeleton.
        object->SetActive(false);
        skeleton = object->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonDataAsset = engine::SkeletonDataAsset::Load("Skeletons/Mascot");
        object->AddComponent<engine::MeshRenderer>();
        controller = object->AddComponent<SpineAnimationController>();
        if (activate) {
            object->SetActive(true);
            world.Step();
        }
    }
    // Returns an empty string when track 0 holds nothing, so it can be asked at any time after the
    // skeleton is built.
    std::string Current() const {
        engine::TrackEntryPtr entry = skeleton->GetAnimationState()->GetCurrent(0);
        return entry && entry->animation ? entry->animation->name : std::string();
    }
    // Needs an entry on track 0, because the entry is dereferenced directly. Call it only after an
    // animation has started.
    float CurrentTime() const { return skeleton->GetAnimationState()->GetCurrent(0)->trackTime; }
};

TEST(SpineAnimationController, RepeatedRequestsForTheCurrentAnimationAreSkippedUntilForgotten) {
    struct Case {
        const char* name;
        void (*forget)(SpineAnimationController&);
    };
    // Three ways to make the controller forget its current animation. The lambdas capture nothing,
    // which is what lets them convert to the plain function pointer in Case.
    for (const Case& c : {Case{"reset", [](SpineAnimationController& s) { s.ResetAnimationState(); }},
                          Case{"clear", [](SpineAnimationController& s) { s.ClearTrack(); }},
                          Case{"disable", [](SpineAnimationController& s) {
                                   s.SetEnabled(false);
                                   s.SetEnabled(true);
                               }}}) {
        SCOPED_TRACE(c.name);
        Mascot mascot;
        int starts = 0;
        mascot.controller->SetAnimation("jump", true, 1.0f, {}, [&starts] { ++starts; });
        // This repeat must be skipped along with its callback. Were it run, starts would jump by
        // 100, so the check for 1 below could not pass by accident.
        mascot.controller->SetAnimation("jump", true, 1.0f, {}, [&starts] { starts += 100; });
        mascot.world.Step(10);
        EXPECT_EQ(mascot.Current(), "jump");
        EXPECT_EQ(starts, 1);
        const float played = mascot.CurrentTime();
        EXPECT_GT(played, 0.0f);

        c.forget(*mascot.controller);
        mascot.controller->SetAnimation("jump", true, 1.0f, {}, [&starts] { ++starts; });
        mascot.world.Step(1);
        EXPECT_EQ(starts, 2) << "the same name plays again";
        // A restarted entry has played for one frame at most, against about ten frames in played.
        // A request that had been skipped would show a larger time than before.
        EXPECT_LT(mascot.CurrentTime(), played);
        mascot.world.ExpectNoErrors();
    }
}

TEST(SpineAnimationController, LoopSameRestartsAndAMissingNameIsRecordedSilently) {
    Mascot mascot;
    mascot.controller->SetAnimation("wave", true);
    mascot.world.Step(20);
    const float played = mascot.CurrentTime();
    // Unlike SetAnimation, this variant restarts the animation even though its name is already the
    // current one.
    mascot.controller->SetAnimationLoopSame("wave", true);
    mascot.world.Step(1);
    EXPECT_LT(mascot.CurrentTime(), played);

    mascot.controller->SetAnimation("nope", false);
    mascot.world.Step(2);
    // The requested name is stored even though no such animation exists, so the recorded name and
    // the playing animation can differ.
    EXPECT_EQ(mascot.controller->currentAnimationState, "nope");
    EXPECT_EQ(mascot.Current(), "wave") << "nothing replaced the playing animation";
    mascot.world.ExpectNoErrors();

    mascot.controller->SetAnimationLoopSame("nope", false);
    mascot.world.Step(2);
    // The loop-same variant reports the missing name, while the plain request above stayed silent.
    EXPECT_EQ(mascot.world.log().Count(engine::LogLevel::Error, "nope is null"), 1);
    mascot.world.AllowError("nope is null");
}

TEST(SpineAnimationController, WaitsForItsSkeletonAndDropsWaitingRequestsWhenDisabled) {
    Mascot mascot(false);
    mascot.object->SetActive(true);
    // Before its first frame the controller has not bound its skeleton: the request waits.
    mascot.controller->SetAnimation("jump", false);
    mascot.world.Step(3);
    EXPECT_EQ(mascot.Current(), "jump");
    EXPECT_EQ(mascot.world.log().Count(engine::LogLevel::Error, "Skeleton is null"), 1) << "once per wait";

    mascot.controller->SetScaleSkeletonX(-1.0f);
    EXPECT_EQ(mascot.skeleton->GetSkeleton()->scaleX, -1.0f) << "mirrored";

    // Taking the skeleton away makes the scale read as 0 and sends the next request into a new
    // wait.
    mascot.controller->spineSkeleton = {};
    EXPECT_EQ(mascot.controller->ScaleSkeletonX(), 0.0f);
    mascot.controller->SetAnimation("wave", false);
    mascot.world.Step(5);
    // The total rises from 1 to 3 through the scale reading and the new wait. Five frames of
    // waiting do not add one message each.
    EXPECT_EQ(mascot.world.log().Count(engine::LogLevel::Error, "Skeleton is null"), 3);
    // Disabling has to come before the skeleton is given back; otherwise the waiting "wave" could
    // find it and play.
    mascot.controller->SetEnabled(false);
    mascot.controller->spineSkeleton = mascot.skeleton;
    mascot.world.Step(3);
    EXPECT_EQ(mascot.Current(), "jump") << "the dropped request never plays";
    mascot.world.AllowError("Skeleton is null");
}

} // namespace
} // namespace Varnel::SpineAnimation
