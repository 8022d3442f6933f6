/*
 * Checks the controller that drives one audio source of its own, and the component that plays a
 * sound through it on enabling. Pause, continue and mute arrive as posted events, so these tests
 * call the event dispatcher and then look at the sources directly. A controller looks for its
 * source on its first frame, which is why tests step the world after making one or hand the source
 * over themselves. A missing or disabled source must lead to a logged error and no playback.
 */
#include "toolkit/audio/audio_fixture.h"
#include "toolkit/audio/audio_object_controller.h"
#include "toolkit/audio/set_audio_enable.h"
#include "toolkit/core/event_dispatcher.h"

namespace {

using toolkit_testing::AudioManagerTest;
using Varnel::EventDispatcher;
using Varnel::EventID;
using Varnel::Audio::AudioObjectController;
using Varnel::Audio::eMusicName;
using Varnel::Audio::eSoundName;
using Varnel::Audio::SetAudioEnable;

class AudioObjectControllerTest : public AudioManagerTest {
protected:
    // An object with a source and a controller that finds it on its first frame.
    AudioObjectController* MakeController(const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::AudioSource>();
        return object->AddComponent<AudioObjectController>();
    }
};

TEST_F(AudioObjectControllerTest, PauseAndContinueEventsReachEveryControllerAndResumeInPlace) {
    StartManager();
    AudioObjectController* first = MakeController("first");
    AudioObjectController* second = MakeController("second");
    world.Step();
    // Two controllers with different clips, so one event has to reach both sources.
    first->ShotAudioClip(eMusicName::Level0, 0);
    second->ShotAudioClip(eMusicName::BGUI);
    world.StepSeconds(0.3);

    EventDispatcher::PostEvent(EventID::PauseGame, nullptr);
    // Read right after the post: the pause takes effect inside PostEvent, and later frames must
    // not move the time.
    const float firstAt = first->AudioSource()->time();
    const float secondAt = second->AudioSource()->time();
    world.StepSeconds(0.3);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_FLOAT_EQ(first->AudioSource()->time(), firstAt);

    EventDispatcher::PostEvent(EventID::ContinueGame, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    world.StepSeconds(0.2);
    // The 0.3 seconds spent paused must not count: playback moves on by 0.2 only. At about 0.5
    // seconds the one-second clip is still far from its end.
    EXPECT_NEAR(first->AudioSource()->time(), firstAt + 0.2f, 0.02f);
    EXPECT_NEAR(second->AudioSource()->time(), secondAt + 0.2f, 0.02f);

    EventDispatcher::PostEvent(EventID::Mute, nullptr);
    EXPECT_TRUE(first->Mute());
    EXPECT_TRUE(second->Mute());
    EventDispatcher::PostEvent(EventID::Unmute, nullptr);
    EXPECT_FALSE(first->Mute());

    // A destroyed controller has left the bus: posting again is quiet.
    engine::Object::Destroy(second->gameObject());
    // The destruction has to be carried out before the next post.
    world.Step();
    EventDispatcher::PostEvent(EventID::PauseGame, nullptr);
    EXPECT_FALSE(first->IsPlaying());
    // The dispatcher logs an error containing this word when a listener's target is gone, so a
    // count of 0 shows that the controller removed its own listeners.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "PostEvent"), 0);
    world.ExpectNoErrors();
}

TEST_F(AudioObjectControllerTest, MissingOrDisabledSourceIsReportedAndNothingPlays) {
    StartManager();
    // No source on this object, so the search on the first frame fails and logs the first error.
    auto* lonely = engine::GameObject::Create("lonely")->AddComponent<AudioObjectController>();
    world.Step();
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "AudioSource is Null"), 1);
    EXPECT_FALSE(lonely->HaveAudioSource());
    EXPECT_FALSE(lonely->IsPlaying());
    EXPECT_EQ(lonely->Volume(), 0.0f);
    lonely->ShotAudioClip(eMusicName::BGUI);
    lonely->SetVolume(0.5f); // quiet: writes need no source
    // The count covers the whole test: one error from the first frame and three from the calls
    // since then, with none from SetVolume.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "AudioSource is Null"), 4);

    AudioObjectController* control = MakeController("disabled");
    world.Step();
    control->AudioSource()->SetEnabled(false);
    control->ShotAudioClip(eMusicName::BGUI);
    control->ShotAudioClipNoAdd(eSoundName::ButtonClick);
    control->Play();
    // One error for each of the three calls, and the clip stays unset because the check comes
    // before any change to the source.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "AudioSource is Disable"), 3);
    EXPECT_EQ(control->AudioSource()->clip(), nullptr);
    world.AllowError("AudioSource is Null");
    world.AllowError("AudioSource is Disable");
    world.ExpectNoErrors();
}

TEST_F(AudioObjectControllerTest, FadeVolumeClampsReplacesARunningFadeAndCallsBackOnce) {
    StartManager();
    AudioObjectController* control = MakeController("fader");
    world.Step();
    int firstDone = 0;
    int secondDone = 0;
    // Due to end at 1.0 seconds, but replaced at 0.5.
    control->FadeVolume(0.0f, 1.0f, [&] { ++firstDone; });
    world.StepSeconds(0.5);
    // The target 3.0 is clamped to 1.0.
    control->FadeVolume(3.0f, 0.5f, [&] { ++secondDone; });
    // 1.2 seconds have now passed, beyond the end of both fades, so a first fade that was still
    // running would have called back.
    world.StepSeconds(0.7);
    EXPECT_EQ(firstDone, 0) << "the first fade was replaced";
    EXPECT_EQ(secondDone, 1);
    EXPECT_FLOAT_EQ(control->Volume(), 1.0f);

    auto* lonely = engine::GameObject::Create("lonely")->AddComponent<AudioObjectController>();
    int neverDone = 0;
    lonely->FadeVolume(0.5f, 0.1f, [&] { ++neverDone; });
    world.StepSeconds(0.3);
    // Without a source the fade does not start, and its callback is dropped instead of being
    // called at once.
    EXPECT_EQ(neverDone, 0);
    world.AllowError("AudioSource is Null");
    world.ExpectNoErrors();
}

TEST_F(AudioObjectControllerTest, SetAudioEnablePlaysEachTimeItsObjectIsEnabled) {
    StartManager();
    struct Case {
        bool loop;
        bool expectClipOnSource;
    };
    // A looping sound is set as the source's clip. A single one plays as a shot, so the source is
    // playing while its clip stays null.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.loop);
        engine::GameObject* object = engine::GameObject::Create("effect");
        // Inactive while it is put together, so that enabling it later finds the fields already
        // set.
        object->SetActive(false);
        auto* source = object->AddComponent<engine::AudioSource>();
        auto* control = object->AddComponent<AudioObjectController>();
        // No frame runs in this loop, so the controller is given its source instead of finding it.
        control->SetAudioSource(source);
        auto* enable = object->AddComponent<SetAudioEnable>();
        enable->audioControl = control;
        enable->soundName = eSoundName::ButtonClick;
        enable->loop = c.loop;
        enable->spatialBlendStart = 0.25f;

        // The second round shows that the sound starts on later activations too, not just the
        // first.
        for (int round = 0; round < 2; ++round) {
            object->SetActive(true);
            EXPECT_TRUE(source->isPlaying());
            EXPECT_EQ(source->clip() != nullptr, c.expectClipOnSource);
            EXPECT_EQ(source->loop(), c.loop);
            EXPECT_FLOAT_EQ(source->spatialBlend(), 0.25f);
            object->SetActive(false);
            EXPECT_FALSE(source->isPlaying());
        }
    }
    world.ExpectNoErrors();
}

} // namespace
