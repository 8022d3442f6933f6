#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"

#include <vector>

namespace engine {

class Camera;
class Transform;

// Moves its own object (the one carrying the game camera) after a list of
// targets: towards their weighted centre plus offset, smoothed by damping, in
// LateUpdate on scaled time. Targets are held weakly; a destroyed one simply
// drops out. With no target left the camera stays where it is.
class FollowCamera : public Behaviour {
public:
    struct CameraTarget {
        Ref<Transform> target;
        float influenceH = 1.0f; // weight on x
        float influenceV = 1.0f; // weight on y and z
        Vector3 offset;          // added to the target's position
    };

    // Camera position relative to the targets' centre.
    Vector3 offset{0.0f, 0.0f, -10.0f};
    // Seconds to close most of the gap, per axis; 0 follows rigidly.
    Vector3 dampingSec{0.15f, 0.15f, 0.15f};
    bool followHorizontal = true;
    bool followVertical = true;
    bool followDepth = true;
    // Turn to face the centre (plus lookAtOffset) every frame.
    bool lookAt = false;
    Vector3 lookAtOffset;

    void AddCameraTarget(Transform* target, float influenceH = 1.0f, float influenceV = 1.0f,
                         Vector3 targetOffset = {});
    void RemoveCameraTarget(Transform* target);
    void RemoveAllCameraTargets();
    // Live targets only.
    std::vector<CameraTarget> CameraTargets() const;
    int TargetCount() const { return static_cast<int>(CameraTargets().size()); }

    // The camera this rig moves (on its object or below it), or null.
    Camera* GameCamera() const;

    // The weighted centre of the live targets, or none.
    bool TryGetTargetsCentre(Vector3& centre) const;
    // Jumps onto the targets without smoothing.
    void CenterOnTargets();

    void LateUpdate() override;
    // One smoothing step of deltaSec (the frame loop passes the scaled delta).
    void Follow(float deltaSec);

private:
    Vector3 Desired(Vector3 centre) const;
    std::vector<CameraTarget> targets;
    Vector3 velocity;
};

} // namespace engine
