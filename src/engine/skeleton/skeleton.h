#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/skeleton/skeleton_data.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A bone's current local pose and, after UpdateWorldTransform, its skeleton-space
// transform: world = (a b; c d) * local + (worldX, worldY).
struct Bone {
    const BoneData* data = nullptr;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;

    void SetToSetupPose();
    Vector2 LocalToWorld(Vector2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }
    // Angle of the bone's x axis in skeleton space, degrees.
    float WorldRotationX() const;
};

struct Slot {
    const SlotData* data = nullptr;
    Color color = Color::white();
    std::string attachmentName; // empty: nothing shown

    void SetToSetupPose();
};

// One attachment ready to draw: corners in skeleton space (counter-clockwise from
// bottom left), tinted by skeleton, slot and attachment colours.
struct AttachmentQuad {
    std::string slotName;
    std::string image;
    Vector2 corners[4];
    Color color = Color::white();
};

// A posable instance of SkeletonData. Holds its data alive.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& Data() const { return data; }
    std::vector<Bone>& Bones() { return bones; }
    const std::vector<Bone>& Bones() const { return bones; }
    std::vector<Slot>& Slots() { return slots; }
    const std::vector<Slot>& Slots() const { return slots; }

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // Attachments are looked up by name in the current skin, then in the data's
    // default skin. A skin made at run time stays alive while it is set here.
    void SetSkin(std::shared_ptr<const Skin> skin);
    // Looks the skin up in the data; false (skin unchanged) when there is none.
    bool SetSkin(std::string_view skinName);
    const std::shared_ptr<const Skin>& GetSkin() const { return skin; }
    const RegionAttachment* GetAttachment(int slotIndex, std::string_view attachmentName) const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // Attachments in draw order, from the last UpdateWorldTransform.
    std::vector<AttachmentQuad> AttachmentQuads() const;

    // Tint of the whole skeleton; color.a is its opacity.
    Color color = Color::white();
    // Applied at the root; a negative value mirrors.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float x = 0.0f;
    float y = 0.0f;

private:
    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const Skin> skin;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
};

} // namespace engine
