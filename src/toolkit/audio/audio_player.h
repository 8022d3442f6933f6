#pragma once

#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"

namespace engine {
class AudioSource;
class Transform;
} // namespace engine

namespace Varnel::Audio {

class MixerAudioManager;

// The scene's two speakers and its mixer, which the audio manager reaches
// through Instance() on every use.
class AudioPlayer : public SingletonComponent<AudioPlayer> {
public:
    engine::Ref<MixerAudioManager> mixerAudioManager;
    engine::Ref<engine::AudioSource> musicSpeaker;
    engine::Ref<engine::AudioSource> soundSpeaker;

    // Builds the usual set-up under parent (a root of the active scene when
    // none): a mixer whose group "Master" holds "Music" and "SoundFX", each
    // exposing its volume under its own name, and a music and a sound-effect
    // speaker routed to those groups.
    static AudioPlayer* Create(engine::Transform* parent = nullptr);
};

} // namespace Varnel::Audio
