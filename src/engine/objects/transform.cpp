/*
 * Keeps a node's local position, rotation and scale, and works out world values by walking up the
 * parent chain on each read. The world setters convert into the parent's frame and end in a local
 * setter, which stores the value and calls OnLocalChanged. Tree changes work on the owning
 * pointers of the GameObjects, with ObjectWorld doing the detaching and attaching. Because reads
 * follow the current parent, a move must take its world values before the tree changes and write
 * them back afterwards.
 */
#include "engine/objects/transform.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object_world.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

// Null for a scene root, for the root of a template build and for a transform without an object.
Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->parent ? go->parent->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (go == nullptr)
        return;
    GameObject* newParentObject = newParent ? newParent->gameObject() : nullptr;
    // Already in place. An object with neither parent nor scene is a template root, not a scene
    // root, so it must fall through to the error below even when newParent is null.
    if (newParentObject == go->parent && (newParentObject != nullptr || go->sceneData != nullptr))
        return;
    // Walks from the new parent up to its root. Meeting go on the way means the move would close a
    // cycle, and later walks up the chain would not end. Passing this transform as its own parent
    // is caught on the first pass.
    for (GameObject* p = newParentObject; p != nullptr; p = p->parent) {
        if (p == go) {
            Debug::LogError("Transform: cannot parent '" + go->name + "' under its own descendant '" +
                            newParentObject->name + "'; parent unchanged");
            return;
        }
    }
    if (go->parent == nullptr && go->sceneData == nullptr) {
        Debug::LogError("Transform: '" + go->name +
                        "' is the root of a template build, owned by its builder; place it with Instantiate");
        return;
    }
    // The world values and the scene are read while the old parent is still linked; after the
    // detach they would be worked out from a different chain.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    SceneData* scene = ObjectWorld::SceneOf(go);
    std::unique_ptr<GameObject> owned = ObjectWorld::Detach(go);
    if (newParentObject != nullptr) {
        ObjectWorld::AttachChild(std::move(owned), newParentObject);
    } else {
        ObjectWorld::AttachRoot(std::move(owned), scene ? scene : ObjectWorld::CreationScene());
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // No local scale can undo a zero parent axis, so the world value is stored unchanged
        // there. Otherwise a world scale of 6 under a parent scale of 2 gives a local scale of 3.
        auto safeDivide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScaleValue = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                           safeDivide(worldScale.z, parentScale.z)};
        // The scale was written straight to the field, so the hook has to be called here.
        OnLocalChanged();
    }
    OnParentChanged();
    // Comes last so that enable steps triggered by the move see the final parent and pose.
    ObjectWorld::RefreshActivity(go);
}

void Transform::SetParent(Transform* newParent, Vector3 worldPosition, Quaternion worldRotation) {
    // This call keeps the world scale; the position and rotation it preserves are then replaced.
    SetParent(newParent, true);
    SetPositionAndRotation(worldPosition, worldRotation);
}

int Transform::childCount() const {
    GameObject* go = gameObject();
    return go ? go->childCount() : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* go = gameObject();
    GameObject* child = go ? go->GetChildObject(index) : nullptr;
    if (child == nullptr) {
        Debug::LogError("Transform: child index " + std::to_string(index) + " out of range (object='" +
                        (go ? go->name : std::string()) + "', " + std::to_string(childCount()) +
                        " children)");
        return nullptr;
    }
    return child->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (go == nullptr)
        return 0;
    // Siblings are the parent's children or, for a root, the scene's roots. A template root has
    // neither list and reports 0.
    const std::vector<std::unique_ptr<GameObject>>* list =
        go->parent ? &go->parent->children : (go->sceneData ? &go->sceneData->roots : nullptr);
    if (list == nullptr)
        return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == go)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    if (go == nullptr)
        return;
    std::vector<std::unique_ptr<GameObject>>* list =
        go->parent ? &go->parent->children : (go->sceneData ? &go->sceneData->roots : nullptr);
    if (list == nullptr || list->empty())
        return;
    const int current = GetSiblingIndex();
    // The clamp is also what lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (index == current)
        return;
    // The pointer is moved out first, so that erase drops an empty slot and not the object.
    // Erasing before inserting makes index the final place: moving A to 2 in A B C D leaves B C D,
    // then gives B C A D.
    std::unique_ptr<GameObject> owned = std::move((*list)[static_cast<size_t>(current)]);
    list->erase(list->begin() + current);
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Each pass takes one name off the path and goes down one level. Empty parts are skipped, so
    // leading, doubled or trailing slashes change nothing. The first sibling with a matching name
    // wins; if the rest of the path fails under it, later siblings of the same name are not tried.
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty())
            continue;
        const GameObject* go = current->gameObject();
        const Transform* next = nullptr;
        for (int i = 0; i < go->childCount(); ++i) {
            GameObject* child = go->GetChildObject(i);
            if (child->name == part) {
                next = child->transform();
                break;
            }
        }
        current = next;
    }
    // Still being at this means the path held no names, which counts as no match.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    if (ancestor == nullptr)
        return false;
    // The walk starts at this, so a transform counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->parent())
        if (t == ancestor)
            return true;
    return false;
}

void Transform::DetachChildren() {
    // Each move takes the first child out of the list, so index 0 is the next one and the loop
    // ends when the list is empty.
    while (childCount() > 0)
        GetChild(0)->SetParent(nullptr, true);
}

void Transform::SetLocalPosition(Vector3 value) {
    localPositionValue = value;
    OnLocalChanged();
}

void Transform::SetLocalRotation(Quaternion value) {
    // Normalised on every write, so rounding from repeated products does not build up into a
    // quaternion that is no longer a pure rotation.
    localRotationValue = value.normalized();
    OnLocalChanged();
}

void Transform::SetLocalScale(Vector3 value) {
    localScaleValue = value;
    OnLocalChanged();
}

// Both values are stored before the single OnLocalChanged, so a derived transform does not react
// to half of the change.
void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    localPositionValue = position;
    localRotationValue = rotation.normalized();
    OnLocalChanged();
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().MultiplyPoint3x4(localPositionValue) : localPositionValue;
}

void Transform::SetPosition(Vector3 value) {
    const Transform* p = parent();
    // Undoes the parent's translation, rotation and scale. Under an unrotated parent at (10,0,0)
    // with scale 2, world (14,0,0) becomes local (2,0,0).
    SetLocalPosition(p ? p->worldToLocalMatrix().MultiplyPoint3x4(value) : value);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotationValue : localRotationValue;
}

void Transform::SetRotation(Quaternion value) {
    const Transform* p = parent();
    // Solves world = parent * local for local. The inverse has to stand on the left, because
    // quaternion products do not commute.
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScaleValue) : localScaleValue;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPositionValue, localRotationValue, localScaleValue);
    const Transform* p = parent();
    // The right-hand matrix acts first: a point goes through this object's own transform, then
    // through each ancestor's.
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // The whole chain is multiplied and inverted on each call, so keep the result when converting
    // many points.
    return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    return localToWorldMatrix().MultiplyPoint3x4(localPoint);
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return worldToLocalMatrix().MultiplyPoint3x4(worldPoint);
}

Vector3 Transform::TransformDirection(Vector3 localDirection) const {
    // Uses the rotation alone and not the matrix, so scale affects neither the length nor the
    // angle of the direction.
    return rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(Vector3 localVector) const {
    return localToWorldMatrix().MultiplyVector(localVector);
}

Vector3 Transform::InverseTransformVector(Vector3 worldVector) const {
    return worldToLocalMatrix().MultiplyVector(worldVector);
}

void Transform::SetForward(Vector3 direction) {
    SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // In Self space the move follows the object's own axes but is measured in world units, since
    // TransformDirection applies no scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A delta on the right turns about the object's own axes; on the left, as in the other
        // branch, it turns about the world axes.
        SetLocalRotation(localRotationValue * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotationValue * Quaternion::AngleAxis(angleDeg, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // Swings the offset from point, then turns the object by the same q so that it keeps the same
    // side towards point. From (1,0,0), a half turn about Y through the origin leads to (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 direction = worldPosition - position();
    // Within 1e-6 units of the target there is no usable direction, so the rotation stays as it
    // is.
    if (direction.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target != nullptr)
        LookAt(target->position(), worldUp);
}

std::unique_ptr<Component> Transform::Clone() const {
    // A derived transform must copy itself; slicing it would lose its state.
    if (typeid(*this) != typeid(Transform))
        return nullptr;
    return CloneAs(*this);
}

} // namespace engine
