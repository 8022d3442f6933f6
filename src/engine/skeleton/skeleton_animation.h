#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/objects/behaviour.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton_instance.h"
#include "engine/ui/graphic.h"

#include <vector>

namespace engine {

// The world kind: a skeleton in the scene, advanced in Update on scaled (or
// unscaled) time. It is drawn by the SkeletonMeshRenderer on its object, in
// that renderer's sorting order. Skeleton units are pixels: 100 to a world unit.
class SkeletonAnimation : public Behaviour, public SkeletonInstance {
public:
    enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

    SkeletonAnimation() { unitScale = 0.01f; }
    MaskInteraction maskInteraction = MaskInteraction::None;

    // Advances by deltaSec now (0: show a change to the skeleton at once).
    void Update(float deltaSec) { UpdateSkeleton(deltaSec); }
    std::vector<AttachmentQuad> WorldQuads() const { return SkeletonInstance::WorldQuads(*transform()); }

    void Awake() override { Initialize(false); }
    void Update() override;
};

// The interface kind: a skeleton drawn as a graphic of its canvas, in sibling
// order, one skeleton unit to a canvas unit, around the rect's pivot.
class SkeletonGraphic : public Graphic, public SkeletonInstance {
public:
    bool maskable = true;
    // Drops skeleton and state (Initialize builds them again).
    void Clear() { ReleaseSkeleton(); }
    // Asks for the graphic's material to be rebuilt before the next draw.
    void SetMaterialDirty() { isMaterialDirty = true; }
    bool isMaterialDirty = false;

    void Update(float deltaSec) { UpdateSkeleton(deltaSec); }
    std::vector<AttachmentQuad> WorldQuads() const { return SkeletonInstance::WorldQuads(*transform()); }

    void Awake() override { Initialize(false); }
    void Update() override;
    void Draw(UIDrawContext& context) override;
};

// Draws the world skeleton of its object (and its after-image trail, behind
// it). A MeshRenderer, so sorting order and the renderer switch work as for
// any mesh; there is no mesh filter to set.
class SkeletonMeshRenderer : public MeshRenderer {
public:
    void Render(WorldDrawer& drawer, const LightingEnvironment& env) override;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

// An after-image trail: while enabled, every spawnInterval seconds it copies the
// pose of the skeleton on its object, tinted with color; copies fade by
// fadeSpeed (alpha per second) and at most maximumGhosts stay.
class SkeletonGhost : public Behaviour {
public:
    struct Ghost {
        std::vector<AttachmentQuad> quads; // the object's local space, colour includes the fade
        Matrix4x4 localToWorld;            // where the object was
        float alpha = 1.0f;
    };

    bool ghostingEnabled = true;
    float spawnInterval = 1.0f / 30.0f;
    int maximumGhosts = 10;
    float fadeSpeed = 10.0f;
    Color color{1.0f, 1.0f, 1.0f, 0.5f};

    const std::vector<Ghost>& Ghosts() const { return ghosts; }

    void LateUpdate() override;
    void Step(float deltaSec);

private:
    std::vector<Ghost> ghosts;
    float sinceSpawnSec = 0.0f;
};

} // namespace engine
