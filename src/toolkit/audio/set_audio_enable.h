#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/audio/e_sound_name.h"

namespace Varnel::Audio {

class AudioObjectController;

// Plays a sound each time its object is enabled: looping on the source
// itself, or as a one-shot.
class SetAudioEnable : public engine::Behaviour {
public:
    engine::Ref<AudioObjectController> audioControl;
    eSoundName soundName = eSoundName::None;
    bool loop = false;
    float spatialBlendStart = 1.0f;

protected:
    void OnEnable() override;
};

} // namespace Varnel::Audio
