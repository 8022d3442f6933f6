/*
 * Moves a camera along timed keyframes. Update feeds the frame time to Advance, which moves the
 * clock only while playing; ApplyCamera then has Sample blend the two keys around the current time
 * and puts the pose on the camera. Keys are expected in order of time, since the last one gives
 * the default length.
 */
#include "engine/camera/cutscene.h"

#include "engine/math/quaternion.h"
#include "engine/objects/transform.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A positive duration overrides the track: shorter cuts it off, longer holds the last pose until
// the end.
float Cutscene::Duration() const {
    if (duration > 0.0f)
        return duration;
    return cameraTrack.empty() ? 0.0f : cameraTrack.back().time;
}

void Cutscene::Awake() {
    if (playOnAwake)
        Play();
}

void Cutscene::Play() {
    if (current == State::Playing)
        return;
    // Resuming from a pause keeps the time and raises no event; only a start from Stopped rewinds.
    const bool fresh = current == State::Stopped;
    current = State::Playing;
    if (!fresh)
        return;
    timeSec = 0.0f;
    ApplyCamera();
    CutsceneStarted.Invoke(*this);
}

void Cutscene::Pause() {
    if (current == State::Playing)
        current = State::Paused;
}

void Cutscene::Stop() {
    if (current == State::Stopped)
        return;
    // State and time are settled before the event, so a handler that calls Play starts afresh and
    // is not undone here.
    current = State::Stopped;
    timeSec = 0.0f;
    CutsceneStopped.Invoke(*this);
}

void Cutscene::SetTime(float seconds) {
    // Works in any state, but a Play from Stopped goes back to zero.
    timeSec = std::clamp(seconds, 0.0f, Duration());
    ApplyCamera();
}

void Cutscene::Update() {
    Advance(Time::deltaTime());
}

void Cutscene::Advance(float deltaSec) {
    if (current != State::Playing)
        return;
    const float length = Duration();
    timeSec += std::max(0.0f, deltaSec);
    if (timeSec < length) {
        ApplyCamera();
        return;
    }
    if (loop && length > 0.0f) {
        // Keeps the overshoot: with a length of 10, a time of 10.2 becomes 0.2. A zero length
        // never gets here, as fmod would give NaN.
        timeSec = std::fmod(timeSec, length);
        ApplyCamera();
        return;
    }
    // A natural end stays at the last time and pose, while Stop sets the time to zero.
    timeSec = length;
    ApplyCamera();
    current = State::Stopped;
    CutsceneStopped.Invoke(*this);
}

CameraKeyframe Cutscene::Sample(float t) const {
    if (cameraTrack.empty())
        return {};
    if (t <= cameraTrack.front().time)
        return cameraTrack.front();
    if (t >= cameraTrack.back().time)
        return cameraTrack.back();
    // The returns above leave t before the last key, so i + 1 stays in range. With keys at 0, 2
    // and 5, t = 3 picks 2 and 5, a third of the way.
    std::size_t i = 0;
    while (i + 1 < cameraTrack.size() && cameraTrack[i + 1].time <= t)
        ++i;
    const CameraKeyframe& a = cameraTrack[i];
    const CameraKeyframe& b = cameraTrack[i + 1];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? EaseEvaluate(a.ease, (t - a.time) / span) : 1.0f;
    CameraKeyframe out;
    out.time = t;
    out.position = Vector3::LerpUnclamped(a.position, b.position, f);
    // Angles are blended as plain numbers, so 0 to 720 makes two full turns.
    out.eulerAngles = Vector3::LerpUnclamped(a.eulerAngles, b.eulerAngles, f);
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * f;
    out.ease = a.ease;
    return out;
}

void Cutscene::ApplyCamera() {
    if (cameraTrack.empty())
        return;
    const CameraKeyframe pose = Sample(timeSec);
    if (Camera* target = camera.Get()) {
        target->transform()->SetPositionAndRotation(pose.position, Quaternion::Euler(pose.eulerAngles));
        target->fieldOfView = pose.fieldOfView;
    }
}

} // namespace engine
