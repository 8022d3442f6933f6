/*
 * Starts the configured sound on each enable, if a controller is set; blend and loop are applied
 * first so the clip starts with them.
 */
#include "toolkit/audio/set_audio_enable.h"

#include "toolkit/audio/audio_object_controller.h"

namespace Varnel::Audio {

void SetAudioEnable::OnEnable() {
    AudioObjectController* control = audioControl.Get();
    if (control == nullptr)
        return;
    control->SetSpatialBlend(spatialBlendStart);
    control->SetLoop(loop);
    if (loop)
        control->ShotAudioClip(soundName, -1, 1.0f);
    else
        control->ShotAudioClipNoAdd(soundName, -1);
}

} // namespace Varnel::Audio
