/*
 * Gives a mesh filter its own copy of a shared mesh on first request, and hands an object's mesh,
 * matrix and first material to the drawer.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/objects/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/world_drawer.h"

namespace engine {
std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!isOwnCopy && sharedMesh) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        isOwnCopy = true;
    }
    // Also reached when the flag is already set but the pointer is null, so callers always get a
    // mesh, if an empty one.
    if (!sharedMesh) {
        sharedMesh = std::make_shared<Mesh>();
        isOwnCopy = true;
    }
    return sharedMesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> value) {
    sharedMesh = std::move(value);
    isOwnCopy = true;
}

void MeshRenderer::Render(WorldDrawer& drawer, const LightingEnvironment& env) {
    const MeshFilter* filter = gameObject()->GetComponentOfKind<MeshFilter>(ComponentKind::MeshFilter);
    if (filter == nullptr || !filter->sharedMesh || filter->sharedMesh->vertices.empty())
        return;
    // Read through sharedMesh because mesh() would copy it and end the sharing.
    const Mesh& mesh = *filter->sharedMesh;
    const Material& surface = MaterialAt(0);
    drawer.DrawMesh(mesh, transform()->localToWorldMatrix(), surface, env, sortingOrder);
}

} // namespace engine
