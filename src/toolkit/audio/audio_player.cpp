/*
 * Builds the object tree that AudioPlayer's fields point into: one root carrying the mixer manager
 * and the player, with a child object per speaker. Create makes the mixer first and the speakers
 * after it, because each speaker looks up its output group in the finished mixer.
 */
#include "toolkit/audio/audio_player.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/game_object.h"

#include "toolkit/audio/mixer_audio_manager.h"

namespace Varnel::Audio {

namespace {

// Each row is a group, its parent and its exposed volume parameter. The parameter names must equal
// the default names in MixerAudioManager, or its volume calls find nothing to set.
std::shared_ptr<engine::AudioMixer> CreateMixer() {
    return engine::AudioMixer::Create("MasterMixer", {
                                                         {"Master", "", "Master"},
                                                         {"Music", "Master", "Music"},
                                                         {"SoundFX", "Master", "SoundFX"},
                                                     });
}

engine::AudioSource* CreateSpeaker(const char* name, engine::Transform* parent,
                                   const std::shared_ptr<engine::AudioMixer>& mixer, const char* group) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    const auto groups = mixer->FindMatchingGroups(group);
    // Without a matching group the source is still returned, just not routed here.
    if (!groups.empty())
        source->SetOutputAudioMixerGroup(groups.front());
    return source;
}

} // namespace

AudioPlayer* AudioPlayer::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("AudioPlayer", parent);
    auto* mixerManager = root->AddComponent<MixerAudioManager>();
    mixerManager->masterMixer = CreateMixer();
    auto* player = root->AddComponent<AudioPlayer>();
    player->mixerAudioManager = mixerManager;
    player->musicSpeaker =
        CreateSpeaker("MusicSpeaker", root->transform(), mixerManager->masterMixer, "Music");
    player->soundSpeaker =
        CreateSpeaker("SoundSpeaker", root->transform(), mixerManager->masterMixer, "SoundFX");
    return player;
}

} // namespace Varnel::Audio
