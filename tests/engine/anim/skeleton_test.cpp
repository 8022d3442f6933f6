/*
 * Tests the skeleton runtime without a world, from JSON text to posed attachments and animation
 * notices. Loading turns text into shared data, a Skeleton poses that data, and an AnimationState
 * plays its animations on numbered tracks. Update moves time on and sends notices; Apply then
 * writes the pose into a skeleton, so bones don't change by Update alone. Most tests use a tiny
 * two-bone skeleton whose numbers can be worked out by hand, and a recorder that turns notices
 * into lines to compare in order.
 */
#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Two bones, one slot, a "walk" (1 s, a step event at 0.5) and a "jump" (0.5 s).
constexpr const char* kTwoBones = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 10, "rotation": 90 } ],
  "slots": [ { "name": "hand", "bone": "arm", "attachment": "fist" } ],
  "skins": [ { "name": "default", "attachments": { "hand": { "fist": { "x": 5, "width": 2, "height": 2 } } } },
             { "name": "gold", "attachments": { "hand": { "fist": { "image": "GoldFist", "x": 5, "width": 2, "height": 2 } } } },
             { "name": "ring", "attachments": { "hand": { "ring": { "image": "Ring", "width": 1, "height": 1 } } } } ],
  "events": { "step": { "int": 7 } },
  "animations": {
    "walk": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 40 } ] } },
              "events": [ { "time": 0.5, "name": "step" } ] },
    "jump": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 100 }, { "time": 0.5, "angle": 100 } ] } } }
  } })";

// Parses the text anew on each call, so tests share no skeleton data.
std::shared_ptr<const SkeletonData> TwoBones() {
    return SkeletonData::LoadText(kTwoBones, "two_bones");
}

// Records every notice of a state as "<kind> <animation>".
struct Recorder {
    std::vector<std::string> lines;
    // The handlers keep a pointer to this recorder, so it must not be moved or copied while in
    // use, and the state must send no notices after it is gone.
    explicit Recorder(AnimationState& state) {
        auto add = [this](const char* kind) {
            return
                [this, kind](TrackEntry& e) { lines.push_back(std::string(kind) + " " + e.animation->name); };
        };
        state.Start += add("start");
        state.Interrupt += add("interrupt");
        state.Complete += add("complete");
        state.End += add("end");
        state.UserEvent += [this](TrackEntry& e, const SkeletonEvent& ev) {
            lines.push_back("event " + e.animation->name + " " + ev.Name() + " " +
                            std::to_string(ev.intValue));
        };
    }
};

// Advances in whole steps, so a length that is not a multiple of the step is overshot. The small
// slack stops rounding in the running sum from adding a step: 2.6 s in steps of 1.3 gives exactly
// two updates.
void Play(AnimationState& state, float seconds, float step = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
        state.Update(step);
}

TEST(SkeletonData, SampleFilePosesBonesAndPlacesAttachments) {
    LogCapture log;
    auto data =
        SkeletonData::LoadFile(std::string(RINGSTEP_CONTENT_DIR) + "/Resources/Skeletons/Mascot.json");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
    EXPECT_EQ(data->bones.size(), 5u);
    ASSERT_NE(data->FindAnimation("animation"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("jump")->duration, 0.8f);

    // The constructor already poses the bones: world positions are read below without an update
    // call.
    Skeleton skeleton(data);
    // The body points up (rotation 90), so the head 70 along it sits at y = 40 + 70.
    const Bone* head = skeleton.FindBone("head");
    EXPECT_NEAR(head->worldX, 0.0f, 1e-4f);
    EXPECT_NEAR(head->worldY, 110.0f, 1e-4f);
    // No skin set: only default attachments show, the hat has none.
    std::vector<std::string> images;
    for (const AttachmentQuad& quad : skeleton.AttachmentQuads())
        images.push_back(quad.image);
    EXPECT_EQ(images, (std::vector<std::string>{"Mascot/Arm", "Mascot/Arm", "Mascot/Body", "Mascot/Head"}));
}

TEST(SkeletonData, AttachmentQuadFollowsBoneAndSkeletonScale) {
    Skeleton skeleton(TwoBones());
    skeleton.scaleX = -2.0f; // mirrored and doubled
    // The scale changed after the constructor had posed the bones, so the world transforms must be
    // worked out again.
    skeleton.UpdateWorldTransform();
    auto quads = skeleton.AttachmentQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Arm at x 10 rotated 90: the fist 5 along it sits at (10, 5), then x is scaled by -2.
    const Vector2 centre = (quads[0].corners[0] + quads[0].corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, -20.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 5.0f, 1e-4f);
    EXPECT_EQ(quads[0].image, "fist"); // image defaults to the attachment name
}

TEST(SkeletonData, MissingOrCorruptFileLogsOneLineNamingItAndGivesNone) {
    struct Case {
        const char* text;
        const char* name;
    };
    // In turn: text that is no JSON, JSON whose top level is not an object, a skeleton without
    // bones, and a bone list of the wrong type. An empty bone list counts as a failure too.
    for (const Case& c : {Case{"{ not json", "broken.json"}, Case{"[1, 2]", "array.json"},
                          Case{R"({"bones": []})", "empty.json"}, Case{R"({"bones": 3})", "wrong.json"}}) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the count of one error is that case's own.
        LogCapture log;
        EXPECT_EQ(SkeletonData::LoadText(c.text, c.name), nullptr);
        ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, c.name), 1);
    }
    LogCapture log;
    EXPECT_EQ(SkeletonData::LoadFile("/nonexistent/Skeletons/Ghost.json"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Ghost.json"), 1);
}

TEST(SkeletonData, BadItemsAreSkippedWithAWarning) {
    LogCapture log;
    auto data = SkeletonData::LoadText(R"({
      "bones": [ { "name": "root" }, { "name": "lost", "parent": "nowhere" } ],
      "slots": [ { "name": "s", "bone": "lost" } ],
      "animations": { "a": { "bones": { "lost": { "rotate": [ { "time": 1, "angle": 3 } ] } } } } })",
                                       "bad_items");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->bones.size(), 1u);
    EXPECT_TRUE(data->slots.empty());
    // One bad parent has three effects, each warned about once: the bone is dropped, then the slot
    // on it, then the animation's keys for it. The rest still loads.
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

TEST(SkeletonData, EventIntegerBeyondIntRangeKeepsItsDefaultWithAWarning) {
    LogCapture log;
    auto data = SkeletonData::LoadText(R"({
      "bones": [ { "name": "root" } ],
      "events": { "huge": { "int": 1e10 }, "step": { "int": 3 } },
      "animations": { "a": { "events": [ { "time": 0, "name": "step", "int": -1e12 },
                                         { "time": 0.1, "name": "step", "int": 2.5 },
                                         { "time": 0.2, "name": "step", "int": 4294967297 } ] } } })",
                                       "event_ints");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->FindEvent("huge"), nullptr);
    // 1e10 is beyond the largest 32-bit int, 2147483647, and with no value of its own to fall back
    // on the event gets 0.
    EXPECT_EQ(data->FindEvent("huge")->intValue, 0);
    const Animation* animation = data->FindAnimation("a");
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->events.size(), 3u);
    EXPECT_EQ(animation->events[0].intValue, 3); // the event's own value
    EXPECT_EQ(animation->events[1].intValue, 2); // a fraction is cut off
    // 4294967297 is 2^32 + 1 and would turn into 1 if merely cut to 32 bits; getting 3 shows that
    // the range is checked first.
    EXPECT_EQ(animation->events[2].intValue, 3);
    // The three out-of-range numbers each warn; cutting 2.5 to 2 does not.
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 3u);
}

TEST(Skin, CombinedSkinTakesEveryPartAndLaterSkinsWin) {
    auto data = TwoBones();
    auto combined = std::make_shared<Skin>("gold");
    for (const char* name : {"default", "gold", "ring"})
        combined->AddSkin(*data->FindSkin(name));
    // Parts are told apart by slot and attachment name, not by image: both fists share one place,
    // and the skin added last keeps it.
    EXPECT_EQ(combined->Count(), 2u); // fist (gold over default) and ring
    Skeleton skeleton(data);
    skeleton.SetSkin(combined);
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.AttachmentQuads().at(0).image, "GoldFist");
    // Naming another attachment on the slot is enough to change what is shown; the skin is
    // searched by that name.
    skeleton.FindSlot("hand")->attachmentName = "ring";
    EXPECT_EQ(skeleton.AttachmentQuads().at(0).image, "Ring");
    // An empty combined skin falls back to the default skin's attachments.
    skeleton.SetSkin(std::make_shared<Skin>("none"));
    // The slot still names the ring, which the default skin lacks; the setup pose puts the fist
    // back.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.AttachmentQuads().at(0).image, "fist");
}

TEST(AnimationState, QueuedEntryWithMixNoticesArriveInOrder) {
    auto stateData = std::make_shared<AnimationStateData>(TwoBones());
    stateData->SetMix("walk", "jump", 0.2f);
    AnimationState state(stateData);
    Recorder recorder(state);

    TrackEntryPtr walk = state.SetAnimation(0, "walk", false);
    std::vector<std::string> own;
    walk->Start += [&](TrackEntry&) { own.push_back("start"); }; // added after the call: still heard
    walk->Complete += [&](TrackEntry&) { own.push_back("complete"); };
    // A delay of 0 asks for one worked out from the entry before: walk's 1 s less the 0.2 s mix
    // gives 0.8 s.
    TrackEntryPtr jump = state.AddAnimation(0, "jump", false, 0.0f);
    EXPECT_FLOAT_EQ(jump->mixDuration, 0.2f);
    EXPECT_FLOAT_EQ(jump->delay, 0.8f); // the mix ends as walk ends

    // The step event comes at 0.5 s. At 0.8 s jump interrupts walk, which plays on through the
    // mix, completes at 1.0 s and only then ends. Jump completes at 0.8 + 0.5 = 1.3 s.
    Play(state, 2.0f);
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"start walk", "event walk step 7", "interrupt walk", "start jump",
                                        "complete walk", "end walk", "complete jump"}));
    EXPECT_EQ(own, (std::vector<std::string>{"start", "complete"}));
    EXPECT_TRUE(walk->HasEnded());
    EXPECT_EQ(state.GetCurrent(0), jump); // a single play holds its last pose

    // Clearing sends the end notice within the call, with no further update needed.
    state.ClearTracks();
    EXPECT_EQ(recorder.lines.back(), "end jump");
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST(AnimationState, LoopingEntryCompletesAndFiresEventsEveryLoopEvenInALongStep) {
    // The same 2.6 s taken in 52, 2 and 1 updates must give identical notices: events at 0.5, 1.5
    // and 2.5 s, completions at 1 and 2 s. A long step therefore has to walk through each loop it
    // crosses, in order.
    for (float step : {0.05f, 1.3f, 2.6f}) {
        SCOPED_TRACE(step);
        AnimationState state(std::make_shared<AnimationStateData>(TwoBones()));
        Recorder recorder(state);
        state.SetAnimation(0, "walk", true);
        Play(state, 2.6f, step);
        EXPECT_EQ(recorder.lines,
                  (std::vector<std::string>{"start walk", "event walk step 7", "complete walk",
                                            "event walk step 7", "complete walk", "event walk step 7"}));
    }
}

TEST(AnimationState, MixBlendsBonesAndReplacingAnUnshownEntryDropsIt) {
    auto stateData = std::make_shared<AnimationStateData>(TwoBones());
    stateData->defaultMix = 0.4f;
    AnimationState state(stateData);
    Recorder recorder(state);
    Skeleton skeleton(stateData->SkeletonDataOf());

    state.SetAnimation(0, "walk", true);
    state.SetAnimation(0, "jump", true); // same frame: walk was never shown, no mix
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->mixDuration, 0.0f);
    state.Update(0.5f);
    // Without a mix the old entry ends before the new one starts, unlike the mixed case, where its
    // end comes last.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start walk", "interrupt walk", "end walk",
                                                        "start jump", "complete jump"}));
    state.SetAnimation(0, "walk", true)->timeScale = 0.0f; // walk holds its first key, angle 0
    recorder.lines.clear();
    state.Update(0.2f); // halfway through the 0.4 s mix
    state.Apply(skeleton);
    // arm setup 90; jump keys 100, walk 0: halfway between them.
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 50.0f, 1e-3f);
    // Takes the mix to 0.5 s, past its 0.4 s. Jump has kept running meanwhile, 0.5 + 0.2 + 0.3 =
    // 1.0 s, so it finishes its second loop in this update and that completion is sent before its
    // end.
    state.Update(0.3f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 0.0f, 1e-3f);
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"interrupt jump", "start walk", "complete jump", "end jump"}));
}

TEST(AnimationState, EmptyTrackWaitsForTheDelayAndMissingNameLogs) {
    AnimationState state(std::make_shared<AnimationStateData>(TwoBones()));
    Recorder recorder(state);
    TrackEntryPtr entry = state.AddAnimation(1, "walk", false, 0.5f);
    Play(state, 0.45f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.0f);
    // This makes 0.6 s in all. The time beyond the 0.5 s delay is carried into the entry, which
    // therefore stands at 0.1 s and not at zero.
    Play(state, 0.15f);
    EXPECT_NEAR(entry->trackTime, 0.1f, 1e-4f);

    LogCapture log;
    // An unknown animation gives a null entry, so a caller that chains on the result must be sure
    // of the name.
    EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "'fly'"), 1);
}

} // namespace
} // namespace engine
