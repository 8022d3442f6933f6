#pragma once

#include "engine/animation/notice.h"
#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/tween/ease.h"

#include <functional>
#include <vector>

namespace engine {

class Camera;

// A camera move through keyframes: position and Euler rotation in world space
// and a field of view, eased from each key to the next.
struct CameraKeyframe {
    float time = 0.0f;
    Vector3 position;
    Vector3 eulerAngles;
    float fieldOfView = 60.0f;
    Ease ease = Ease::Linear; // towards the next key
};

// A short cinematic on scaled game time: drives a camera along its keyframes for
// duration seconds and tells listeners when it starts and stops. The camera is
// held weakly: its transform takes the position and rotation, the Camera on it
// the field of view.
class Cutscene : public Behaviour {
public:
    enum class State { Stopped, Playing, Paused };

    float duration = 0.0f; // 0: the last keyframe's time
    bool loop = false;
    bool playOnAwake = false;
    std::vector<CameraKeyframe> cameraTrack; // by time
    Ref<Camera> camera;

    // From the start (or, while paused, from where it is); the started notice
    // goes out when it starts from the start.
    void Play();
    void Pause();
    // Back to time 0 and stopped; the stopped notice goes out if it was running.
    void Stop();
    float time() const { return timeSec; }
    void SetTime(float seconds);
    State state() const { return current; }
    bool isPlaying() const { return current == State::Playing; }
    float Duration() const;

    Notice<Cutscene&> CutsceneStarted;
    Notice<Cutscene&> CutsceneStopped;

    void Awake() override;
    void Update() override;
    // Advances by deltaSec of game time (the frame loop passes the scaled delta).
    void Advance(float deltaSec);

    // The camera pose at time t.
    CameraKeyframe Sample(float t) const;

private:
    void ApplyCamera();
    State current = State::Stopped;
    float timeSec = 0.0f;
};

} // namespace engine
