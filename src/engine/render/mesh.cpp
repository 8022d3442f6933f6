/*
 * Generates the vertices, normals, texture coordinates and triangle indices of simple shapes. The
 * builders append one normal and one uv with each vertex, then index triples. Curved shapes and
 * the ring do not track winding themselves: they finish with OrientTrianglesToNormals, which turns
 * each triangle to agree with its normals. Boxes and quads skip that pass because AddFace already
 * winds correctly. RecalculateNormals works the other way round, deriving normals from the
 * winding, so there the index order decides which way a surface faces.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One flat face: u runs right and v up as seen from the front, so
// Cross(v, u) is the outward normal.
void AddFace(Mesh& mesh, Vector3 center, Vector3 normal, Vector3 halfU, Vector3 halfV) {
    // Taken before the corners are added, so the indices 0 to 3 below land on this face's own
    // vertices.
    const int base = mesh.vertexCount();
    const Vector3 corners[4] = {center - halfU - halfV, center - halfU + halfV, center + halfU + halfV,
                                center + halfU - halfV};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uv.push_back(uvs[i]);
    }
    // Both triangles run lower left, upper left, upper right order round the face, so their cross
    // products point along Cross(v, u), the outward side.
    for (int index : {0, 1, 2, 0, 2, 3})
        mesh.triangles.push_back(base + index);
}

// Joins two rows of count vertices with two triangles per span. A closed strip of 4 has 4 spans,
// the last joining vertex 3 back to 0; an open one has 3. The winding depends on how the rows lie,
// so callers run OrientTrianglesToNormals afterwards.
void AddQuadStrip(Mesh& mesh, int rowA, int rowB, int count, bool isClosed) {
    const int spans = isClosed ? count : count - 1;
    for (int i = 0; i < spans; ++i) {
        const int next = (i + 1) % count;
        for (int index : {rowA + i, rowB + i, rowB + next, rowA + i, rowB + next, rowA + next})
            mesh.triangles.push_back(index);
    }
}

// Expects a unit vector. The cross product with a parallel axis would be zero, so a nearly
// vertical v is crossed with right instead of up.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 axis = std::fabs(v.y) < 0.9f ? Vector3::up() : Vector3::right();
    return Vector3::Cross(v, axis).normalized();
}

} // namespace

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount() || b >= vertexCount() || c >= vertexCount())
            continue;
        // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so a
        // triangle with legs of 2 pulls a shared vertex four times as hard as one with legs of 1.
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals)
        n.Normalize();
}

// Needs a normal for every vertex and indices in range. Swapping the last two indices reverses a
// triangle; one with no area gives a dot product of 0 and is left alone.
void Mesh::OrientTrianglesToNormals() {
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vector3::Dot(face, normals[a] + normals[b] + normals[c]) < 0.0f)
            std::swap(triangles[t + 1], triangles[t + 2]);
    }
}

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    const float halves[3] = {h.x, h.y, h.z};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 normal = axes[axis] * sign;
            // v is the y axis except on the top and bottom faces, where y is the normal and z
            // takes its place.
            const int vAxis = axis == 1 ? 2 : 1;
            const Vector3 v = axes[vAxis];
            // u flips along with the normal, so Cross(v, u) equals the normal on both opposite
            // faces, as AddFace requires.
            const Vector3 u = Vector3::Cross(normal, v);
            // The axis numbers 0, 1 and 2 add up to 3, so this is the one left over: normal x (0)
            // and v along y (1) leave z (2).
            const int uAxis = 3 - axis - vAxis;
            mesh->vertices.reserve(24);
            AddFace(*mesh, normal * halves[axis], normal, u * halves[uAxis], v * halves[vAxis]);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int ring = 0; ring <= rings; ++ring) {
        const float theta = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        // One column more than there are segments: the last repeats the first position with u = 1,
        // so the texture does not run backwards across the seam.
        for (int seg = 0; seg <= segments; ++seg) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
            mesh->vertices.push_back(n * radius);
            mesh->normals.push_back(n);
            mesh->uv.push_back({static_cast<float>(seg) / segments, 1.0f - static_cast<float>(ring) / rings});
        }
    }
    const int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            const int a = ring * row + seg, b = a + 1, c = a + row, d = c + 1;
            // At the poles a whole ring shares one position, so a and b coincide in the first ring
            // and c and d in the last; those triangles would have no area. Three segments and two
            // rings thus give 6 triangles, not 12.
            if (ring != 0)
                mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
            if (ring != rings - 1)
                mesh->triangles.insert(mesh->triangles.end(), {b, d, c});
        }
    }
    mesh->OrientTrianglesToNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    segments = std::max(3, segments);
    const float half = height * 0.5f;
    // Side: two rows sharing radial normals.
    for (float y : {-half, half}) {
        for (int seg = 0; seg < segments; ++seg) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
            const Vector3 n(std::cos(phi), 0.0f, std::sin(phi));
            mesh->vertices.push_back(Vector3(n.x * radius, y, n.z * radius));
            mesh->normals.push_back(n);
            mesh->uv.push_back({static_cast<float>(seg) / segments, y > 0.0f ? 1.0f : 0.0f});
        }
    }
    AddQuadStrip(*mesh, 0, segments, segments, true);
    // Caps: a centre vertex and a fan with the cap's flat normal.
    for (float sign : {-1.0f, 1.0f}) {
        // The rim is added again because a cap needs a flat normal where the side has radial ones.
        // Rim vertices follow the centre: with 8 segments the last triangle joins centre + 8 to
        // centre + 1.
        const int centre = mesh->vertexCount();
        const Vector3 n(0.0f, sign, 0.0f);
        mesh->vertices.push_back(Vector3(0.0f, half * sign, 0.0f));
        mesh->normals.push_back(n);
        mesh->uv.push_back({0.5f, 0.5f});
        for (int seg = 0; seg < segments; ++seg) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
            mesh->vertices.push_back(Vector3(std::cos(phi) * radius, half * sign, std::sin(phi) * radius));
            mesh->normals.push_back(n);
            mesh->uv.push_back({0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int seg = 0; seg < segments; ++seg)
            mesh->triangles.insert(mesh->triangles.end(),
                                   {centre, centre + 1 + seg, centre + 1 + (seg + 1) % segments});
    }
    mesh->OrientTrianglesToNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateTube(const std::vector<Vector3>& path, float radius, int sides) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Tube";
    sides = std::max(3, sides);
    std::vector<Vector3> points;
    // Repeated points are dropped because a segment without length has no direction to build a
    // ring from.
    for (const Vector3& p : path)
        if (points.empty() || (p - points.back()).sqrMagnitude() > 1e-10f)
            points.push_back(p);
    if (points.size() < 2)
        return mesh;

    // Rings carried along the path by parallel transport, so the tube does not
    // twist where the path bends.
    Vector3 tangent = (points[1] - points[0]).normalized();
    Vector3 side = AnyPerpendicular(tangent);
    float length = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vector3 nextTangent = tangent;
        if (i + 1 < points.size())
            nextTangent = (points[i + 1] - points[i]).normalized();
        // Inner rings use the average of the two neighbouring directions, which tilts them halfway
        // into the bend; the end rings stand square to their only segment.
        const Vector3 along =
            i == 0 || i + 1 == points.size() ? nextTangent : (tangent + nextTangent).normalized();
        // Removing the part of the previous side that lies along the path carries the ring on with
        // the least turn. If almost nothing remains, the 0.5 test catches it and a new side is
        // picked.
        side = Vector3::ProjectOnPlane(side, along).normalized();
        if (side.sqrMagnitude() < 0.5f)
            side = AnyPerpendicular(along);
        const Vector3 up = Vector3::Cross(along, side);
        if (i > 0)
            length += Vector3::Distance(points[i], points[i - 1]);
        for (int s = 0; s < sides; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(sides);
            const Vector3 n = side * std::cos(phi) + up * std::sin(phi);
            mesh->vertices.push_back(points[i] + n * radius);
            mesh->normals.push_back(n);
            // v is the distance travelled, not a fraction: points at 0, 1 and 3 units get v = 0, 1
            // and 3, so a repeating texture keeps its scale on long tubes.
            mesh->uv.push_back({static_cast<float>(s) / sides, length});
        }
        tangent = nextTangent;
    }
    // Ring i starts at vertex i * sides. The strips close around the tube, but its two ends stay
    // open.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        AddQuadStrip(*mesh, static_cast<int>(i) * sides, static_cast<int>(i + 1) * sides, sides, true);
    mesh->OrientTrianglesToNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateRing(float innerRadius, float outerRadius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ring";
    segments = std::max(3, segments);
    // Each side gets its own vertices because the normals are opposite. Both passes produce the
    // same winding, and the final orientation pass turns the triangles of one side.
    for (float facing : {-1.0f, 1.0f}) {
        const int base = mesh->vertexCount();
        for (float r : {innerRadius, outerRadius}) {
            for (int seg = 0; seg < segments; ++seg) {
                const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
                mesh->vertices.push_back(Vector3(std::cos(phi) * r, std::sin(phi) * r, 0.0f));
                mesh->normals.push_back(Vector3(0.0f, 0.0f, facing));
                // Scales the uv circle so the outer edge touches the texture's border: radii 1 and
                // 2 give the inner edge k = 0.5, hence u = 0.75 at phi = 0.
                const float k = outerRadius > 0.0f ? r / outerRadius : 0.0f;
                mesh->uv.push_back({0.5f + 0.5f * k * std::cos(phi), 0.5f + 0.5f * k * std::sin(phi)});
            }
        }
        AddQuadStrip(*mesh, base, base + segments, segments, true);
    }
    mesh->OrientTrianglesToNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(Vector2 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    // With u along +x and v along +y, AddFace's winding faces -z, so the quad is seen from that
    // side only when back faces are hidden.
    AddFace(*mesh, Vector3::zero(), Vector3::back(), Vector3(size.x * 0.5f, 0.0f, 0.0f),
            Vector3(0.0f, size.y * 0.5f, 0.0f));
    return mesh;
}

} // namespace engine
