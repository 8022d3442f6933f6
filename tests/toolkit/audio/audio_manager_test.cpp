/*
 * Runs the audio manager against real clips and checks song choice, sound effects, volumes, fades
 * and error handling. Requests go through the manager; results are read from the music speaker,
 * the mixer parameters in decibels, the stored settings and the mixed samples. Tests that need a
 * saved volume or an asset prepare it before StartManager, since the first frame applies it.
 * Expected errors are counted and then allowed before the closing check for errors.
 */
#include "engine/audio/audio_clip.h"

#include "toolkit/audio/audio_fixture.h"

#include <cmath>
#include <set>

namespace {

using toolkit_testing::AudioManagerTest;
using Varnel::Audio::AudioAsset;
using Varnel::Audio::eMusicName;
using Varnel::Audio::eSoundName;
using Varnel::Audio::MixerAudioManager;

// Held in memory and never written to the content folder, so the table cannot name it.
std::shared_ptr<engine::AudioClip> ConstantClip(const std::string& name, float value) {
    std::vector<float> frames(4800, value);
    return engine::AudioClip::Create(name, frames, 1, engine::kOutputFrequency);
}

TEST_F(AudioManagerTest, PlayMusicReplacesTheSongAndHonoursLoopAndVariant) {
    StartManager();

    // Index 1 is the second path in the table row, song_b.
    manager->PlayMusic(eMusicName::Level0, false, 1);
    ASSERT_NE(music().clip(), nullptr);
    EXPECT_EQ(music().clip()->name(), "song_b");
    EXPECT_FALSE(music().loop());
    EXPECT_NEAR(MixLastLeft(), kSongB, 1e-4);

    // Moves the song away from its start, so the check for a time near zero shows a real restart.
    world.StepSeconds(0.3);
    manager->PlayMusic(eMusicName::BGUI);
    EXPECT_EQ(music().clip()->name(), "menu");
    EXPECT_TRUE(music().loop());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_LT(music().time(), 0.01f) << "the new music starts from its beginning";
    EXPECT_NEAR(MixLastLeft(), kMenu, 1e-4) << "the song no longer sounds";

    // A one-second menu clip that loops is still playing well after its end.
    world.StepSeconds(2.5);
    EXPECT_TRUE(music().isPlaying());
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, RequestsWithoutIndexPickEveryVariant) {
    StartManager();
    std::set<std::string> picked;
    // If both variants are equally likely, 200 draws miss one of them with a chance of about 2 in
    // 2^200, so the test does not fail by luck.
    for (int i = 0; i < 200; ++i)
        picked.insert(manager->GetAudioClip(eMusicName::Level0)->name());
    EXPECT_EQ(picked, (std::set<std::string>{"song_a", "song_b"}));
    // A random pick between two would pass all 20 rounds only about once in a million runs, so
    // this shows that index 0 is honoured.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(manager->GetAudioClip(eMusicName::Level0, 0)->name(), "song_a");
    EXPECT_NEAR(manager->LengthOfAudioClip(eSoundName::ButtonClick, 1), 0.2f, 1e-3);
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, ShotsInOneFrameAllSoundAtTheirVolume) {
    StartManager();
    manager->Shot(eSoundName::ButtonClick);
    manager->Shot(eSoundName::ButtonClick);
    // Both shots must sound together: 2 * 0.25 = 0.5. A second shot that replaced the first would
    // give 0.25.
    EXPECT_NEAR(MixLastLeft(), 2 * kClick, 1e-4);

    // Silences the first two clicks, which would otherwise add to the 0.125 expected next.
    manager->StopSFX();
    manager->ShotWithIndex(eSoundName::ButtonClick, 1, 0.5f);
    EXPECT_NEAR(MixLastLeft(), 0.5f * kClick, 1e-4);
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, LinearVolumesBecomeDecibelsWithClamps) {
    StartManager();
    struct Case {
        float linear;
        float expectedDb;
    };
    // The conversion is 20 * log10(linear), so 0.5 gives -6.0206. Input above 1 counts as 1, and
    // zero or less gives -80. That floor depends on the input, not on the result: 0.00005 is still
    // positive and gives -86.0206, below -80.
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{0.0f, -80.0f}, Case{-2.0f, -80.0f},
                          Case{1.5f, 0.0f}, Case{0.00005f, -86.0206f}}) {
        SCOPED_TRACE(c.linear);
        manager->ChangeMusicVolume(c.linear);
        EXPECT_NEAR(ParameterDb("Music"), c.expectedDb, 1e-3);
    }
    manager->ChangeMasterVolume(0.5f);
    manager->ChangeSFXVolume(0.0f);
    EXPECT_NEAR(ParameterDb("Master"), -6.0206f, 1e-3);
    EXPECT_NEAR(ParameterDb("SoundFX"), -80.0f, 1e-3);
    // The way back treats -80 dB as true silence; the plain formula would give 0.0001.
    EXPECT_FLOAT_EQ(MixerAudioManager::Remap(-80.0f), 0.0f);
    EXPECT_FLOAT_EQ(MixerAudioManager::Remap(0.0f), 1.0f);
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, SavedVolumesApplyOnTheFirstFrameAndReachTheMix) {
    // Must be stored before StartManager, because the first frame copies the settings to the
    // mixer.
    settings->masterVolume = 0.5f;
    settings->musicVolume = 0.25f;
    settings->soundFXVolume = 0.0f;
    StartManager();
    EXPECT_NEAR(ParameterDb("Master"), -6.0206f, 1e-3);
    EXPECT_NEAR(ParameterDb("Music"), -12.0412f, 1e-3);
    EXPECT_NEAR(ParameterDb("SoundFX"), -80.0f, 1e-3);

    manager->PlayMusic(eMusicName::BGUI);
    // Master and music gains multiply: 0.3 * 0.5 * 0.25 = 0.0375.
    EXPECT_NEAR(MixLastLeft(), kMenu * 0.5f * 0.25f, 1e-4);
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, SwitchesStoreTheSettingThenTheVolume) {
    StartManager();

    // Switching off stores both the flag and a volume of 0, and the mixer follows at once, without
    // a frame in between.
    manager->SetMusic(false);
    EXPECT_FALSE(settings->music);
    EXPECT_EQ(settings->musicVolume, 0.0f);
    EXPECT_NEAR(ParameterDb("Music"), -80.0f, 1e-3);

    manager->Mute(true);
    EXPECT_TRUE(settings->muteAll);
    EXPECT_EQ(settings->masterVolume, 0.0f);
    EXPECT_NEAR(ParameterDb("Master"), -80.0f, 1e-3);
    manager->Mute(false);
    EXPECT_FALSE(settings->muteAll);
    EXPECT_EQ(settings->masterVolume, 1.0f);
    EXPECT_NEAR(ParameterDb("Master"), 0.0f, 1e-3);

    manager->SetSFX(false);
    EXPECT_FALSE(settings->soundFX);
    EXPECT_NEAR(ParameterDb("SoundFX"), -80.0f, 1e-3);
    manager->SetSFXVolume(0.5f);
    EXPECT_EQ(settings->soundFXVolume, 0.5f);
    EXPECT_NEAR(ParameterDb("SoundFX"), -6.0206f, 1e-3);

    manager->ChangeMusicVolume(0.5f);
    // Still the 0 stored by SetMusic(false), although the mixer was just given 0.5.
    EXPECT_EQ(settings->musicVolume, 0.0f) << "Change applies without storing";
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, FadeMovesTheMusicLinearlyInDecibelsOnlyWhenMusicIsOn) {
    StartManager();
    manager->Fade(0.0f, 1.0f);
    world.StepSeconds(0.5);
    // Halfway from 0 to -80 dB is -40. A fade that was linear in volume would be near -6 dB here.
    // The 2 dB of tolerance cover 0.025 seconds at 80 dB per second.
    EXPECT_NEAR(ParameterDb("Music"), -40.0f, 2.0f);
    world.StepSeconds(0.6);
    EXPECT_NEAR(ParameterDb("Music"), -80.0f, 1e-3);

    // Back to 0 dB first, so a fade that ran in spite of the switched-off setting would show as a
    // drop.
    manager->ChangeMusicVolume(1.0f);
    settings->music = false;
    manager->Fade(0.0f, 1.0f);
    world.StepSeconds(1.2);
    EXPECT_NEAR(ParameterDb("Music"), 0.0f, 1e-3);

    int completions = 0;
    player->mixerAudioManager->FadeMasterVolume(0.5f, 0.5f, [&] { ++completions; });
    world.StepSeconds(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(ParameterDb("Master"), -6.0206f, 1e-3);
    // The master fade must leave the music parameter alone.
    EXPECT_NEAR(player->mixerAudioManager->GetMusicVolumn(), 1.0f, 1e-4);
    world.ExpectNoErrors();
}

// A request that cannot be met logs one error and leaves the playing music as it was, whereas a
// key with an empty clip list is a valid request for silence.
TEST_F(AudioManagerTest, KeysWithoutClipsLogOneLineAndChangeNothing) {
    StartManager();
    manager->PlayMusic(eMusicName::BGUI);

    manager->PlayMusic(eMusicName::Level5); // no row anywhere
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "'Level5'"), 1);
    manager->Shot(eSoundName::UI_Lose);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "'UI_Lose'"), 1);
    // Level0 has two variants, so 0 and 1 are the valid indexes and 2 is the first one past the
    // end.
    EXPECT_EQ(manager->GetAudioClip(eMusicName::Level0, 2), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no variant 2"), 1);
    manager->PlayMusic(eMusicName::Level0, true, 7);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no variant 7"), 1);
    manager->PlayMusic(eMusicName::Level0, true, -5); // only -1 asks for a random variant
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no variant -5"), 1);

    EXPECT_EQ(music().clip()->name(), "menu");
    EXPECT_TRUE(music().isPlaying());
    // A stray click would add 0.25 to the 0.3 of the menu music.
    EXPECT_NEAR(MixLastLeft(), kMenu, 1e-4) << "no sound effect was added";

    // A row with no clips is a key with nothing to play: the music gives way
    // to silence.
    EXPECT_EQ(manager->LengthOfAudioClip(eMusicName::Level1), 0.0f);
    manager->PlayMusic(eMusicName::Level1);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_NEAR(MixLastLeft(), 0.0f, 1e-6);
    world.AllowError("no variant 7");
    world.AllowError("no variant -5");
    world.AllowError("'Level5'");
    world.AllowError("'UI_Lose'");
    world.AllowError("no variant 2");
    world.ExpectNoErrors();
}

// Keys are looked up in the asset first and in the JSON table only when the asset has no row for
// them. With two rows of the same key the earlier one is used.
TEST_F(AudioManagerTest, TheAssetComesBeforeTheTableAndItsFirstRowWins) {
    auto asset = std::make_shared<AudioAsset>();
    asset->musicAsset.push_back({"Level0", eMusicName::Level0, {ConstantClip("first", 0.4f)}});
    asset->musicAsset.push_back({"Level0", eMusicName::Level0, {ConstantClip("second", 0.5f)}});
    StartManager(asset);

    manager->PlayMusic(eMusicName::Level0);
    EXPECT_EQ(music().clip()->name(), "first");
    manager->PlayMusic(eMusicName::BGUI); // not in the asset: read from the table
    EXPECT_EQ(music().clip()->name(), "menu");
    EXPECT_TRUE(manager->IsSameMusicClip(music().clip()));
    // Compared by identity: a different clip with the same name and level is not the same music.
    EXPECT_FALSE(manager->IsSameMusicClip(ConstantClip("menu", 0.3f)));
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, PauseResumeAndStopKeepTheClipOnTheSpeaker) {
    StartManager();
    manager->PlayMusic(eMusicName::Level0, true, 0);
    world.StepSeconds(0.25);
    manager->PauseMusic();
    const float pausedAt = music().time();
    world.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(music().time(), pausedAt);
    manager->ResumeMusic();
    world.StepSeconds(0.25);
    // Resuming goes on from the paused position. About 0.5 seconds are played in all, so the
    // one-second looping song does not wrap and make the time smaller.
    EXPECT_GT(music().time(), pausedAt + 0.2f);
    manager->StopMusic();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(music().clip()->name(), "song_a");
    world.ExpectNoErrors();
}

TEST_F(AudioManagerTest, WithoutRegisteredSettingsFullVolumeIsUsedAndSaidOnce) {
    // Takes away the settings that SetUp registered.
    Varnel::PlayerSettings::Register(nullptr);
    // Starts away from 0 dB, so reaching 0 shows that the manager applied full volume itself.
    player->mixerAudioManager->masterMixer->SetFloat("Music", -30.0f);
    StartManager();
    EXPECT_NEAR(ParameterDb("Music"), 0.0f, 1e-3);
    manager->SetMusic(false);
    EXPECT_NEAR(ParameterDb("Music"), -80.0f, 1e-3);
    // Without settings the music counts as switched on, even after SetMusic(false), so the fade
    // runs from -80 back to 0 dB.
    manager->Fade(1.0f, 0.2f);
    world.StepSeconds(0.5);
    EXPECT_NEAR(ParameterDb("Music"), 0.0f, 1e-3);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "PlayerSettings: none registered"), 1);
    world.ExpectNoErrors();
}

} // namespace
