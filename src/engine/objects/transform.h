#pragma once

#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/objects/component.h"

#include <string_view>

namespace engine {

// Position, rotation and scale of a GameObject, and its place in the tree:
// parent, ordered children (sibling order is also UI draw order). Every
// GameObject has exactly one, created with it; derive from Transform (as
// RectTransform does) and pass the type to GameObject::Create to give an
// object a specialised one.
//
// World values are derived from the parent chain on every read; nothing is
// cached, so a read after any change is always current.
class Transform : public Component {
public:
    Transform() = default;

    // Tree.
    Transform* parent() const;
    // Moves this object under newParent (nullptr: a root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept;
    // otherwise the local values are. The object goes last among its new
    // siblings. Enable/disable steps run for the moved tree when its activity
    // in the hierarchy changes. A parent inside this object's own subtree is
    // refused with an error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void SetParent(Transform* newParent, Vector3 position, Quaternion rotation);
    int childCount() const;
    // nullptr and an error when out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // A direct child by name, or a descendant by a path of names ("Panel/Button").
    // No match: nullptr (no error: callers use it as a probe).
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    // Moves every child to the scene root, keeping world positions.
    void DetachChildren();

    // Local values (relative to the parent).
    Vector3 localPosition() const { return localPositionValue; }
    void SetLocalPosition(Vector3 value);
    Quaternion localRotation() const { return localRotationValue; }
    void SetLocalRotation(Quaternion value);
    Vector3 localScale() const { return localScaleValue; }
    void SetLocalScale(Vector3 value);
    Vector3 localEulerAngles() const { return localRotationValue.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // Approximate world scale (exact without rotated, non-uniformly scaled parents).
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Directions: rotation only.
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    // Vectors: rotation and scale.
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Rotates so that forward is direction (up as close to worldUp as possible).
    void SetForward(Vector3 direction);

    enum class Space { Self, World };
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

    // Copies a plain Transform; a derived transform overrides this.
    std::unique_ptr<Component> Clone() const override;

    // Tells a derived transform that the tree it belongs to has just been
    // placed under a parent by Create or Instantiate (SetParent tells it
    // itself), so it can lay itself out against the new parent.
    void NotifyPlaced() { OnParentChanged(); }

protected:
    // Called after any change of the local position, rotation or scale (from
    // the setters above) and after a change of parent. Derived transforms
    // recompute what depends on them here.
    virtual void OnLocalChanged() {}
    virtual void OnParentChanged() {}

    // Raw writes for derived transforms that compute local values themselves;
    // these skip OnLocalChanged.
    void WriteLocalPosition(Vector3 value) { localPositionValue = value; }

private:
    friend class GameObject;

    Vector3 localPositionValue = Vector3::zero();
    Quaternion localRotationValue = Quaternion::identity();
    Vector3 localScaleValue = Vector3::one();
};

} // namespace engine
