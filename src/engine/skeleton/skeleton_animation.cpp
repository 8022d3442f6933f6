/*
 * Drives skeletons with engine time and draws their quads in the world or on a canvas. Update
 * passes the frame's time to UpdateSkeleton, and the draw methods combine LocalQuads with a
 * separate matrix for the object. SkeletonGhost keeps copies of those quads with the matrix of
 * their moment, and SkeletonMeshRenderer draws them before the live skeleton, using the live
 * skeleton to find their images.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/image_resources.h"
#include "engine/render/texture.h"
#include "engine/render/world_drawer.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_geometry.h"

#include <algorithm>

namespace engine {

namespace {

std::shared_ptr<Texture2D> ImageOf(const SkeletonInstance& skeleton, const AttachmentQuad& quad) {
    // Cached by the resources; a missing image is the logged placeholder.
    RegisterImageLoaders();
    return Resources::Load<Texture2D>(skeleton.ImagePath(quad));
}

void DrawQuads(WorldDrawer& drawer, const SkeletonInstance& skeleton,
               const std::vector<AttachmentQuad>& quads, const Matrix4x4& localToWorld, int sortingOrder) {
    for (const AttachmentQuad& quad : quads) {
        if (quad.color.a <= 0.0f)
            continue;
        // The local keeps the texture alive while DrawQuad uses the raw pointer.
        auto texture = ImageOf(skeleton, quad);
        // Ours run counter-clockwise from bottom left; the drawer wants BL, TL, TR, BR.
        const Vector3 corners[4] = {
            localToWorld.MultiplyPoint3x4({quad.corners[0].x, quad.corners[0].y, 0.0f}),
            localToWorld.MultiplyPoint3x4({quad.corners[3].x, quad.corners[3].y, 0.0f}),
            localToWorld.MultiplyPoint3x4({quad.corners[2].x, quad.corners[2].y, 0.0f}),
            localToWorld.MultiplyPoint3x4({quad.corners[1].x, quad.corners[1].y, 0.0f}),
        };
        drawer.DrawQuad(corners, Rect(0.0f, 0.0f, 1.0f, 1.0f), quad.color, texture.get(), BlendMode::Alpha,
                        sortingOrder);
    }
}

} // namespace

void SkeletonAnimation::Update() {
    UpdateSkeleton(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::Update() {
    // This override replaces the base method, so the base's own update has to be called here.
    Graphic::Update();
    UpdateSkeleton(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::Draw(UIDrawContext& context) {
    const Color tintColor = color * tint();
    UIMesh mesh;
    for (const AttachmentQuad& quad : LocalQuads()) {
        const Color c = quad.color * tintColor;
        if (c.a <= 0.0f)
            continue;
        // One mesh is reused, so it must be emptied or the previous quad would be added again with
        // this texture.
        mesh.Clear();
        // v runs downward here: the bottom corners take 1 and the top corners 0.
        const UIVertex bl{quad.corners[0], {0.0f, 1.0f}, c};
        const UIVertex br{quad.corners[1], {1.0f, 1.0f}, c};
        const UIVertex tr{quad.corners[2], {1.0f, 0.0f}, c};
        const UIVertex tl{quad.corners[3], {0.0f, 0.0f}, c};
        mesh.AddTriangle(bl, br, tr);
        mesh.AddTriangle(bl, tr, tl);
        auto texture = ImageOf(*this, quad);
        context.batch.Add(mesh, context.localToScreen,
                          texture ? texture->NativeTexture(context.renderer) : nullptr, context.alpha);
    }
    isMaterialDirty = false;
}

void SkeletonMeshRenderer::Render(WorldDrawer& drawer, const LightingEnvironment&) {
    const SkeletonInstance* skeleton = gameObject()->GetComponent<SkeletonInstance>();
    if (!skeleton || !skeleton->IsValid())
        return;
    if (const SkeletonGhost* ghost = gameObject()->GetComponent<SkeletonGhost>()) {
        for (const SkeletonGhost::Ghost& g : ghost->Ghosts())
            DrawQuads(drawer, *skeleton, g.quads, g.localToWorld, sortingOrder);
    }
    DrawQuads(drawer, *skeleton, skeleton->LocalQuads(), transform()->localToWorldMatrix(), sortingOrder);
}

void SkeletonGhost::LateUpdate() {
    Step(Time::deltaTime());
}

void SkeletonGhost::Step(float deltaSec) {
    for (Ghost& ghost : ghosts) {
        const float before = ghost.alpha;
        ghost.alpha = std::max(0.0f, ghost.alpha - fadeSpeed * deltaSec);
        // Scales the quads by the ratio of the two alphas, which keeps their opacity proportional
        // to alpha. A quad at 0.5 goes to 0.4 when alpha falls from 1 to 0.8, then to 0.3 at 0.6.
        const float factor = before > 0.0f ? ghost.alpha / before : 0.0f;
        for (AttachmentQuad& quad : ghost.quads)
            quad.color.a *= factor;
    }
    std::erase_if(ghosts, [](const Ghost& g) { return g.alpha <= 0.0f; });
    // Existing copies still fade while ghosting is off; only new ones stop, and the spawn timer
    // starts from zero when it is on again.
    if (!ghostingEnabled) {
        sinceSpawnSec = 0.0f;
        return;
    }
    sinceSpawnSec += deltaSec;
    if (sinceSpawnSec < spawnInterval)
        return;
    // The timer restarts at zero, so one long step adds one copy at most.
    sinceSpawnSec = 0.0f;
    const SkeletonInstance* source = gameObject()->GetComponent<SkeletonInstance>();
    if (!source || !source->IsValid())
        return;
    Ghost ghost;
    ghost.quads = source->LocalQuads();
    ghost.localToWorld = transform()->localToWorldMatrix();
    for (AttachmentQuad& quad : ghost.quads)
        quad.color = quad.color * color;
    ghosts.push_back(std::move(ghost));
    // New copies go to the back, so the oldest are cut from the front; a limit of zero or less
    // leaves none.
    const int keep = std::max(0, maximumGhosts);
    if (static_cast<int>(ghosts.size()) > keep)
        ghosts.erase(ghosts.begin(), ghosts.end() - keep);
}

} // namespace engine
