/*
 * Turns shared skeleton data into a posed instance and then into quads to draw. Construction
 * copies the setup pose into the bones and slots; callers then change those local values,
 * UpdateWorldTransform multiplies them down the bone hierarchy, and AttachmentQuads places each
 * slot's attachment with the stored results. A changed bone therefore shows in the quads only
 * after another UpdateWorldTransform, while slot and colour changes are read directly.
 */
#include "engine/skeleton/skeleton.h"

#include "engine/math/mathf.h"

#include <cmath>

namespace engine {

namespace {

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates, then moves. With rotation 90, sx 2 and sy 1, the point (1, 0)
    // goes to (0, 2) before x and y are added.
    static Affine Local(float x, float y, float rotationDeg, float sx, float sy) {
        const float r = rotationDeg * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
    }
    // Applies o first and this second, so a parent stands on the left of its child.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
};

} // namespace

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

// Only the bone's transformed x axis (a, c) counts, so position has no effect; the result lies
// between -180 and 180.
float Bone::WorldRotationX() const {
    return std::atan2(c, a) * Mathf::Rad2Deg;
}

void Slot::SetToSetupPose() {
    color = data->color;
    attachmentName = data->attachmentName;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData)) {
    bones.resize(data->bones.size());
    // Bones and slots point into the vectors of the shared data, which the data member keeps
    // alive. Their order matches the data, so an index means the same in both.
    for (std::size_t i = 0; i < bones.size(); ++i)
        bones[i].data = &data->bones[i];
    slots.resize(data->slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].data = &data->slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& bone : bones) {
        if (bone.data->name == name)
            return &bone;
    }
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& slot : slots) {
        if (slot.data->name == name)
            return &slot;
    }
    return nullptr;
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> newSkin) {
    skin = std::move(newSkin);
}

bool Skeleton::SetSkin(std::string_view skinName) {
    auto found = data->FindSkin(skinName);
    if (!found)
        return false;
    SetSkin(std::move(found));
    return true;
}

const RegionAttachment* Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    if (attachmentName.empty())
        return nullptr;
    // A skin without this entry falls through to the default skin, so a skin needs to hold only
    // what differs.
    if (skin) {
        if (const RegionAttachment* found = skin->GetAttachment(slotIndex, attachmentName))
            return found;
    }
    if (auto defaults = data->DefaultSkin())
        return defaults->GetAttachment(slotIndex, attachmentName);
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones)
        bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots)
        slot.SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    const Affine root{scaleX, 0, 0, scaleY, x, y};
    // One pass is enough because a parent sits before its children, so its world values are
    // already new when a child reads them.
    for (Bone& bone : bones) {
        const Affine local = Affine::Local(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
        Affine world;
        if (bone.data->parentIndex < 0) {
            world = root * local;
        } else {
            const Bone& p = bones[bone.data->parentIndex];
            world = Affine{p.a, p.b, p.c, p.d, p.worldX, p.worldY} * local;
        }
        bone.a = world.a;
        bone.b = world.b;
        bone.c = world.c;
        bone.d = world.d;
        bone.worldX = world.tx;
        bone.worldY = world.ty;
    }
}

std::vector<AttachmentQuad> Skeleton::AttachmentQuads() const {
    std::vector<AttachmentQuad> quads;
    for (const Slot& slot : slots) {
        const RegionAttachment* attachment = GetAttachment(slot.data->index, slot.attachmentName);
        if (!attachment)
            continue;
        const Bone& bone = bones[slot.data->boneIndex];
        const Affine boneWorld{bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY};
        const Affine placed = boneWorld * Affine::Local(attachment->x, attachment->y, attachment->rotation,
                                                        attachment->scaleX, attachment->scaleY);
        // The attachment's origin is its centre: a width of 64 gives corners at -32 and 32.
        const float hw = attachment->width * 0.5f, hh = attachment->height * 0.5f;
        AttachmentQuad quad;
        quad.slotName = slot.data->name;
        quad.image = attachment->image;
        quad.corners[0] = placed.Apply({-hw, -hh});
        quad.corners[1] = placed.Apply({hw, -hh});
        quad.corners[2] = placed.Apply({hw, hh});
        quad.corners[3] = placed.Apply({-hw, hh});
        quad.color = color * slot.color * attachment->color;
        quads.push_back(std::move(quad));
    }
    return quads;
}

} // namespace engine
