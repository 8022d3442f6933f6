/*
 * Resolves music and sound keys to clips and plays them through the audio player's speakers and
 * mixer. A request goes through Variants, which looks in the track maps and falls back to
 * "AudioTable", then through Pick or PickRandom to one clip, and last to a speaker. The maps are
 * the shared state: RegisterInstance fills them from Serializers, and later lookups add to them.
 * Speakers and mixer are looked up anew for each call, and a call that finds none does nothing.
 */
#include "toolkit/audio/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include "toolkit/audio/audio_player.h"
#include "toolkit/audio/mixer_audio_manager.h"
#include "toolkit/core/player_settings.h"

#include <fmt/format.h>

#include <random>

namespace Varnel::Audio {

namespace {

using Clip = AudioManager::Clip;

// One generator, seeded on first use, serves all random picks; it has no lock and relies on the
// main-thread rule.
std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// A uniformly random variant; none for an empty list.
Clip PickRandom(const std::vector<Clip>& variants) {
    if (variants.empty())
        return nullptr;
    // Both bounds are inclusive, so three variants give 0 to 2. The empty check above must come
    // first, because size() - 1 would wrap around to a huge number for an empty list.
    std::uniform_int_distribution<std::size_t> pick(0, variants.size() - 1);
    return variants[pick(Random())];
}

template <class Key> void LogBadIndex(Key key, std::size_t count, int index) {
    engine::Debug::LogError(fmt::format("AudioManager: '{}' has {} clip(s), no variant {}; nothing played",
                                        ToString(key), count, index));
}

// Chooses one variant: a negative index means random, and one past the end is logged and gives
// none. With three clips, index 2 is the last and index 3 is refused. Null variants mean the
// lookup failed and was already logged, so nothing more is logged here.
template <class Key> Clip Pick(const std::vector<Clip>* variants, Key key, int index) {
    // An empty list is a key with nothing to play, not a fault.
    if (variants == nullptr || variants->empty())
        return nullptr;
    if (index < 0)
        return PickRandom(*variants);
    // The cast to an unsigned type is valid only because negative indices have returned above.
    if (static_cast<std::size_t>(index) >= variants->size()) {
        LogBadIndex(key, variants->size(), index);
        return nullptr;
    }
    return (*variants)[static_cast<std::size_t>(index)];
}

std::vector<Clip> LoadClips(const TrackAudio& track) {
    std::vector<Clip> clips;
    clips.reserve(track.resourcePaths.size());
    // A path that does not load is logged by the loader and kept as an empty
    // slot, so the variants after it keep their index.
    for (const std::string& path : track.resourcePaths)
        clips.push_back(engine::Resources::Load<engine::AudioClip>(path));
    return clips;
}

// Finds key's row in "AudioTable" and loads its clips into tracks; false,
// logged, when there is no such row.
template <class Key, class Row>
bool RegisterFromTable(std::map<Key, std::vector<Clip>>& tracks, Key key,
                       std::vector<Row> AudioTable::*rows) {
    // Rows hold their key as text, so the match is on the exact ToString name. The member pointer
    // chooses the music or the sound rows, which lets one template serve both maps.
    const std::string name = ToString(key);
    // The table is loaded for each key not yet in the map. Only a found row is remembered, so a
    // key without one loads the table and logs again on every request.
    std::optional<AudioTable> table = AudioTable::Load();
    if (!table) {
        engine::Debug::LogError(
            fmt::format("AudioManager: no \"AudioTable\" resource to find '{}' in; nothing played", name));
        return false;
    }
    for (const Row& row : (*table).*rows) {
        // The first matching row wins and later duplicates are ignored. Even an empty clip list is
        // stored, which marks the key as found.
        if (row.key == name) {
            tracks[key] = LoadClips(row.track);
            return true;
        }
    }
    engine::Debug::LogError(fmt::format(
        "AudioManager: no clip for '{}' (no row in the audio asset or \"AudioTable\"); nothing played",
        name));
    return false;
}

AudioPlayer* Player() {
    return AudioPlayer::Instance();
}

// Gives null when there is no audio player, without a log here; a player whose speaker is not set
// is logged. Callers must check for null.
engine::AudioSource* MusicSpeaker() {
    AudioPlayer* player = Player();
    if (player == nullptr)
        return nullptr;
    if (!player->musicSpeaker) {
        engine::Debug::LogError("AudioManager: the audio player has no music speaker; music ignored");
        return nullptr;
    }
    return player->musicSpeaker.Get();
}

engine::AudioSource* SoundSpeaker() {
    AudioPlayer* player = Player();
    if (player == nullptr)
        return nullptr;
    if (!player->soundSpeaker) {
        engine::Debug::LogError("AudioManager: the audio player has no sound speaker; sound ignored");
        return nullptr;
    }
    return player->soundSpeaker.Get();
}

MixerAudioManager* Mixer() {
    AudioPlayer* player = Player();
    if (player == nullptr)
        return nullptr;
    if (!player->mixerAudioManager) {
        engine::Debug::LogError("AudioManager: the audio player has no mixer manager; volume not applied");
        return nullptr;
    }
    return player->mixerAudioManager.Get();
}

} // namespace

// The base registration runs first because it can leave this object scheduled for destruction; in
// that case the maps are left alone.
void AudioManager::RegisterInstance() {
    SingletonComponent<AudioManager>::RegisterInstance();
    if (gameObject()->IsDestroyScheduled())
        return;
    MusicTracks.clear();
    SoundTracks.clear();
    if (!Serializers)
        return;
    // When a key is listed twice, try_emplace keeps the first entry. A key listed with no clips
    // still counts as known, so it is not looked up in "AudioTable" and plays nothing.
    for (const MusicAssetItem& item : Serializers->musicAsset)
        MusicTracks.try_emplace(item.key, item.listAudio);
    for (const SoundAssetItem& item : Serializers->soundAsset)
        SoundTracks.try_emplace(item.key, item.listAudio);
}

// Uses the Change methods rather than the Set ones, so starting up does not write the settings
// back. Without settings, each volume starts at full, 1.
void AudioManager::Start() {
    PlayerSettings* settings = PlayerSettings::Current();
    ChangeMasterVolume(settings ? settings->MasterVolume() : 1.0f);
    ChangeMusicVolume(settings ? settings->MusicVolume() : 1.0f);
    ChangeSFXVolume(settings ? settings->SoundFXVolume() : 1.0f);
}

// Returns a pointer into the map, or null after a failed lookup. Adding other keys does not move a
// std::map entry, so the pointer stays good until that entry is erased or the map is cleared.
const std::vector<Clip>* AudioManager::Variants(eMusicName key) {
    if (!MusicTracks.contains(key) &&
        !RegisterFromTable(MusicTracks, key, &AudioTable::musicTracksSerializers))
        return nullptr;
    return &MusicTracks[key];
}

const std::vector<Clip>* AudioManager::Variants(eSoundName key) {
    if (!SoundTracks.contains(key) &&
        !RegisterFromTable(SoundTracks, key, &AudioTable::soundTracksSerializers))
        return nullptr;
    return &SoundTracks[key];
}

Clip AudioManager::GetAudioClip(eMusicName s, int index) {
    return Pick(Variants(s), s, index);
}
Clip AudioManager::GetAudioClip(eSoundName s, int index) {
    return Pick(Variants(s), s, index);
}

// A negative index measures a random variant, which need not be the one a later random play picks.
// Pass the same explicit index to both when the length must fit the sound.
float AudioManager::LengthOfAudioClip(eMusicName s, int index) {
    Clip clip = GetAudioClip(s, index);
    return clip ? clip->length() : 0.0f;
}

float AudioManager::LengthOfAudioClip(eSoundName s, int index) {
    Clip clip = GetAudioClip(s, index);
    return clip ? clip->length() : 0.0f;
}

void AudioManager::PlayMusic(eMusicName filename, bool loop, int id) {
    const std::vector<Clip>* variants = Variants(filename);
    if (variants == nullptr)
        return;
    // With two variants, -1, 0 and 1 are accepted, while -2 and 2 are bad. Values below -1 must be
    // caught here, since Pick would take them as a random choice.
    const bool isBadIndex = id < -1 || (id >= 0 && static_cast<std::size_t>(id) >= variants->size());
    // An empty list goes on whatever the id is, so that the key can still silence the music below.
    if (isBadIndex && !variants->empty()) {
        LogBadIndex(filename, variants->size(), id); // the music goes on
        return;
    }
    const Clip clip = id == -1 ? PickRandom(*variants) : Pick(variants, filename, id);
    engine::AudioSource* speaker = MusicSpeaker();
    if (speaker == nullptr)
        return;
    // Putting the clip on the speaker stops and rewinds it, so Play starts
    // the new song from its beginning. A key without clips replaces the
    // music with silence.
    speaker->SetClip(clip);
    // The clip can also be null for a key that has variants, when the chosen slot holds a clip
    // that did not load.
    if (clip)
        speaker->Play();
    else
        engine::Debug::LogWarning(
            fmt::format("AudioManager: '{}' has no clip to play; the music stops", ToString(filename)));
    speaker->SetLoop(loop);
}

void AudioManager::PauseMusic() {
    if (engine::AudioSource* speaker = MusicSpeaker())
        speaker->Pause();
}

void AudioManager::ResumeMusic() {
    if (engine::AudioSource* speaker = MusicSpeaker())
        speaker->UnPause();
}

void AudioManager::StopMusic() {
    if (engine::AudioSource* speaker = MusicSpeaker())
        speaker->Stop();
}

void AudioManager::ChangePitch(float pitch) {
    if (engine::AudioSource* speaker = MusicSpeaker())
        speaker->SetPitch(pitch);
}

// Compares clip identity, not content. A null clip never matches, even when the speaker has no
// clip either.
bool AudioManager::IsSameMusicClip(const Clip& clip) {
    engine::AudioSource* speaker = MusicSpeaker();
    return speaker != nullptr && speaker->clip() != nullptr && speaker->clip() == clip;
}

void AudioManager::Shot(eSoundName filename, float volume) {
    if (const std::vector<Clip>* variants = Variants(filename))
        Shot(PickRandom(*variants), volume);
}

// The shots by key end here too. A missing clip is dropped before the speaker is looked up, so a
// key with nothing to play stays quiet even when no speaker is set.
void AudioManager::Shot(const Clip& clip, float volume) {
    if (!clip)
        return;
    if (engine::AudioSource* speaker = SoundSpeaker())
        speaker->PlayOneShot(clip, volume);
}

// A negative index plays a random variant, as in Pick.
void AudioManager::ShotWithIndex(eSoundName filename, int index, float volume) {
    if (const std::vector<Clip>* variants = Variants(filename))
        Shot(Pick(variants, filename, index), volume);
}

void AudioManager::StopSFX() {
    if (engine::AudioSource* speaker = SoundSpeaker())
        speaker->Stop();
}

void AudioManager::ChangeMasterVolume(float value) {
    if (MixerAudioManager* mixer = Mixer())
        mixer->ChangeMasterVolume(value);
}

void AudioManager::ChangeMusicVolume(float value) {
    if (MixerAudioManager* mixer = Mixer())
        mixer->ChangeMusicVolume(value);
}

void AudioManager::ChangeSFXVolume(float value) {
    if (MixerAudioManager* mixer = Mixer())
        mixer->ChangeSFXVolume(value);
}

// The value is applied even when there are no settings to store it in; it is then simply not
// saved.
void AudioManager::SetMasterVolume(float value) {
    if (PlayerSettings* settings = PlayerSettings::Current())
        settings->SetMasterVolume(value);
    ChangeMasterVolume(value);
}

void AudioManager::SetMusicVolume(float value) {
    if (PlayerSettings* settings = PlayerSettings::Current())
        settings->SetMusicVolume(value);
    ChangeMusicVolume(value);
}

void AudioManager::SetSFXVolume(float value) {
    if (PlayerSettings* settings = PlayerSettings::Current())
        settings->SetSoundFXVolume(value);
    ChangeSFXVolume(value);
}

// Goes through SetMasterVolume, so the stored master volume is replaced as well: 0.4 becomes 0 on
// muting and 1 on unmuting.
void AudioManager::Mute(bool value) {
    if (PlayerSettings* settings = PlayerSettings::Current())
        settings->SetMuteAll(value);
    SetMasterVolume(value ? 0.0f : 1.0f);
}

// Like Mute, this replaces the stored volume as well as the switch.
void AudioManager::SetMusic(bool value) {
    if (PlayerSettings* settings = PlayerSettings::Current())
        settings->SetMusic(value);
    SetMusicVolume(value ? 1.0f : 0.0f);
}

void AudioManager::SetSFX(bool value) {
    if (PlayerSettings* settings = PlayerSettings::Current())
        settings->SetSoundFX(value);
    SetSFXVolume(value ? 1.0f : 0.0f);
}

// With music switched off the fade is skipped, because it could raise the volume that
// SetMusic(false) brought to 0. Without settings the fade runs. The target goes straight to the
// mixer and is not stored, so the saved music volume stays as it was.
void AudioManager::Fade(float volume, float duration) {
    PlayerSettings* settings = PlayerSettings::Current();
    if (settings != nullptr && !settings->Music())
        return;
    if (MixerAudioManager* mixer = Mixer())
        mixer->FadeMusicVolume(volume, duration);
}

} // namespace Varnel::Audio
