/*
 * Keeps the owning object's transform on the weighted centre of a list of weakly held targets.
 * LateUpdate hands the frame's delta to Follow; Follow and CenterOnTargets both ask
 * TryGetTargetsCentre for the centre and Desired for the goal, then one eases there and the other
 * jumps. They share velocity, the speed per axis that SmoothDamp carries from one step to the
 * next, so a jump or clearing the list resets it.
 */
#include "engine/camera/follow_camera.h"

#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

#include <algorithm>

namespace engine {

void FollowCamera::AddCameraTarget(Transform* target, float influenceH, float influenceV,
                                   Vector3 targetOffset) {
    if (!target)
        return;
    // A target already listed has its weights and offset updated in place, so it never counts
    // twice in the centre.
    for (CameraTarget& existing : targets) {
        if (existing.target == target) {
            existing.influenceH = influenceH;
            existing.influenceV = influenceV;
            existing.offset = targetOffset;
            return;
        }
    }
    targets.push_back({Ref<Transform>(target), influenceH, influenceV, targetOffset});
}

void FollowCamera::RemoveCameraTarget(Transform* target) {
    // Dead entries are swept out along the way, so passing null removes just those.
    std::erase_if(targets, [target](const CameraTarget& t) { return !t.target || t.target == target; });
}

void FollowCamera::RemoveAllCameraTargets() {
    targets.clear();
    velocity = {};
}

std::vector<FollowCamera::CameraTarget> FollowCamera::CameraTargets() const {
    std::vector<CameraTarget> live;
    for (const CameraTarget& t : targets) {
        if (t.target)
            live.push_back(t);
    }
    return live;
}

Camera* FollowCamera::GameCamera() const {
    return gameObject()->GetComponentInChildren<Camera>(true);
}

bool FollowCamera::TryGetTargetsCentre(Vector3& centre) const {
    float weightH = 0.0f, weightV = 0.0f;
    Vector3 sum;
    for (const CameraTarget& t : targets) {
        Transform* target = t.target.Get();
        if (!target)
            continue;
        const Vector3 p = target->position() + t.offset;
        // Targets at x 0 and 8 with weights 1 and 3 sum to 24 over a weight of 4, giving a centre
        // of 6.
        sum.x += p.x * t.influenceH;
        sum.y += p.y * t.influenceV;
        sum.z += p.z * t.influenceV;
        weightH += t.influenceH;
        weightV += t.influenceV;
    }
    if (weightH <= 0.0f && weightV <= 0.0f)
        return false;
    // An axis without weight falls back to the camera's own position less offset; Desired adds
    // offset again, so the camera holds still there.
    const Vector3 here = transform()->position() - offset;
    centre = {weightH > 0.0f ? sum.x / weightH : here.x, weightV > 0.0f ? sum.y / weightV : here.y,
              weightV > 0.0f ? sum.z / weightV : here.z};
    return true;
}

Vector3 FollowCamera::Desired(Vector3 centre) const {
    const Vector3 current = transform()->position();
    const Vector3 goal = centre + offset;
    return {followHorizontal ? goal.x : current.x, followVertical ? goal.y : current.y,
            followDepth ? goal.z : current.z};
}

void FollowCamera::CenterOnTargets() {
    Vector3 centre;
    if (!TryGetTargetsCentre(centre))
        return;
    transform()->SetPosition(Desired(centre));
    velocity = {};
    if (lookAt)
        transform()->LookAt(centre + lookAtOffset);
}

void FollowCamera::LateUpdate() {
    Follow(Time::deltaTime());
}

void FollowCamera::Follow(float deltaSec) {
    Vector3 centre;
    if (!TryGetTargetsCentre(centre))
        return;
    const Vector3 current = transform()->position();
    const Vector3 goal = Desired(centre);
    Vector3 next;
    // Stepping from x to y to z by pointer relies on Vector3 holding its three floats side by
    // side.
    const float* damping = &dampingSec.x;
    const float* from = &current.x;
    const float* to = &goal.x;
    float* speed = &velocity.x;
    float* out = &next.x;
    for (int axis = 0; axis < 3; ++axis) {
        // An undamped axis lands on the goal even when no time passes. A damped one then stays put
        // and keeps its speed for the next step.
        if (damping[axis] <= 0.0f || deltaSec <= 0.0f) {
            out[axis] = damping[axis] <= 0.0f ? to[axis] : from[axis];
            if (damping[axis] <= 0.0f)
                speed[axis] = 0.0f;
            continue;
        }
        out[axis] = Mathf::SmoothDamp(from[axis], to[axis], speed[axis], damping[axis], deltaSec);
    }
    transform()->SetPosition(next);
    if (lookAt)
        transform()->LookAt(centre + lookAtOffset);
}

} // namespace engine
