#pragma once

#include "engine/objects/component.h"
#include "engine/render/renderer.h"

#include <memory>

namespace engine {

class Mesh;

// The mesh a MeshRenderer on the same object draws. Meshes may be shared
// between filters (sharedMesh); mesh() gives this filter its own copy first.
class MeshFilter : public Component {
public:
    MeshFilter() { MarkKind(ComponentKind::MeshFilter); }
    // A copied object shares the mesh until it asks for its own.
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh(other.sharedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;

    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> value);
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    bool isOwnCopy = false;
};

// Draws the MeshFilter's mesh of its object, lit, with its first material
// (the same material for every triangle).
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    void Render(WorldDrawer& drawer, const LightingEnvironment& env) override;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine
