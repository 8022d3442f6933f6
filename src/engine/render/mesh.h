#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Triangle geometry in an object's local space. A triangle's front face is the
// one from which its corners run clockwise; its face normal is then
// Cross(b - a, c - a). Back faces are culled unless the material says not.
// Per-vertex arrays are either empty or as long as vertices.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors; // empty: white
    std::vector<Vector2> uv;
    std::vector<int> triangles; // three vertex indices per triangle

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Smooth normals from the triangles around each vertex.
    void RecalculateNormals();
    // Every per-vertex colour set to c.
    void SetColor(Color c) { colors.assign(vertices.size(), c); }

    // The primitives below are centred on the origin.
    // An axis-aligned box with flat faces.
    static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::one());
    // A UV sphere; at least 3 segments around and 2 rings.
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 20, int rings = 14);
    // Along y, from -height/2 to height/2, with flat caps.
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // A round tube through the points of path (open ends); fewer than two
    // distinct points give an empty mesh.
    static std::shared_ptr<Mesh> CreateTube(const std::vector<Vector3>& path, float radius, int sides = 12);
    // A flat annulus in the xy plane, visible from both sides.
    static std::shared_ptr<Mesh> CreateRing(float innerRadius, float outerRadius, int segments = 48);
    // A quad in the xy plane facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> CreateQuad(Vector2 size = Vector2::one());

private:
    // Flips every triangle whose winding disagrees with its vertex normals.
    void OrientTrianglesToNormals();

    // The renderer skips triangles naming a vertex out of range and vertex
    // arrays of the wrong length, and says so once per mesh.
    friend class WorldDrawer;
    mutable bool isBadDataLogged = false;
};

} // namespace engine
