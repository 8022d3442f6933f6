/*
 * Turns meshes, quads, ribbons and glows into screen triangles for one camera and adds them to a
 * DrawList. Points go from world to view space through worldToView, are tested against or clipped
 * to five view planes, and are then projected to target pixels. DrawMesh has its own path for
 * triangles wholly in view; its other triangles and the other shapes go through AddPolygon. The
 * drawing calls return how many triangles they handed on. Mesh vertices are worked on in one
 * shared scratch buffer, so two meshes cannot be drawn at once.
 */
#include "engine/render/world_drawer.h"

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Point lights are authored with phone-game intensities (10-20); this brings
// them to the scale of a directional light of intensity 1.
constexpr float kPointLightScale = 0.2f;
// Triangles are clipped a little outside the view, so their edges never
// land exactly on the border of the target.
constexpr float kGuardBand = 1.1f;
// Clipping a convex polygon against one plane adds at most one corner. The largest shape drawn
// here is the glow's octagon, so five planes give at most 8 + 5 = 13.
constexpr int kMaxPolygon = 16;

// Scales emission down by its brightest channel instead of clamping each one, which keeps the hue:
// (2, 1, 0) becomes (1, 0.5, 0), where clamping would give (1, 1, 0). Alpha is 0 so that emission
// does not add to opacity.
Color ToneEmission(Color emission) {
    const float peak = std::max({emission.r, emission.g, emission.b});
    if (peak <= 1.0f)
        return {emission.r, emission.g, emission.b, 0.0f};
    return {emission.r / peak, emission.g / peak, emission.b / peak, 0.0f};
}

// Adding 0.5 rounds to nearest, so 0.5 gives 128. The clamp has to come first, because lit colours
// can exceed 1 and would not fit a byte.
Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Determinant of the rotation and scale part. DrawMesh needs its sign: a scale of (-1, 1, 1) gives
// -1, meaning the transform mirrors and reverses the winding of triangles.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace

namespace {

// The lit part of ShadeSurface, with the material's toned emission worked
// out once by the caller instead of once per vertex.
Color ShadeLit(Color baseColor, Color tonedEmission, Vector3 worldNormal, Vector3 worldPosition,
               const LightingEnvironment& env) {
    // Light is summed without an upper limit, so several lamps can push a channel past 1. ToByte
    // cuts it off at the end.
    Color light = env.ambient;
    for (const LightSample& sample : env.lights) {
        if (sample.isDirectional) {
            // direction points the way the light travels, hence the minus: a normal of (0, 1, 0)
            // under light going (0, -1, 0) gives 1. Surfaces turned away get 0, not negative
            // light.
            const float facing = std::max(0.0f, -Vector3::Dot(worldNormal, sample.direction));
            light = light + sample.color * (sample.intensity * facing);
            continue;
        }
        const Vector3 toLight = sample.position - worldPosition;
        const float distance = toLight.magnitude();
        if (distance >= sample.range || sample.range <= 0.0f)
            continue;
        // Squared below, so light fades smoothly to zero at the range. With intensity 10, range 10
        // and distance 5, a surface facing the lamp gets 10 * 0.2 * 0.5 * 0.5 = 0.5 of its colour.
        const float falloff = 1.0f - distance / sample.range;
        // At the lamp's own position there is no direction to divide out, so the surface counts as
        // fully facing it.
        const float facing =
            distance > 1e-5f ? std::max(0.0f, Vector3::Dot(worldNormal, toLight / distance)) : 1.0f;
        light = light + sample.color * (sample.intensity * kPointLightScale * falloff * falloff * facing);
    }
    return {baseColor.r * light.r + tonedEmission.r, baseColor.g * light.g + tonedEmission.g,
            baseColor.b * light.b + tonedEmission.b, baseColor.a};
}

SDL_Color ToSdlColor(Color c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Scratch arrays for one mesh at a time, kept between meshes and frames so
// drawing allocates nothing once the largest mesh has been seen. Drawing runs
// on the main thread only.
struct MeshScratch {
    // Filled on demand by DrawMesh; an entry holds this mesh's value only where done has
    // kHasWorld. The same goes for shaded and kHasShade.
    std::vector<Vector3> worldPositions;
    std::vector<Vector3> viewPositions;
    std::vector<Color> shaded;
    // One bit per view plane the vertex lies outside of, from OutsideMask.
    std::vector<unsigned> outside;
    // Written only for vertices whose outside mask is 0; other entries may be left over from an
    // earlier mesh.
    std::vector<SDL_FPoint> screen;
    // Per vertex: kHasWorld and kHasShade once worked out for this mesh.
    std::vector<std::uint8_t> done;
};

constexpr std::uint8_t kHasWorld = 1;
constexpr std::uint8_t kHasShade = 2;

MeshScratch& Scratch() {
    static MeshScratch scratch;
    return scratch;
}

} // namespace

Color ShadeSurface(const Material& material, Color baseColor, Vector3 worldNormal, Vector3 worldPosition,
                   const LightingEnvironment& env) {
    if (!material.isLit())
        return baseColor;
    return ShadeLit(baseColor, ToneEmission(material.EmissionColor()), worldNormal, worldPosition, env);
}

// Sets up the view planes, the world-to-view matrix and the pixel mapping once for the camera. A
// view-space point p is inside a plane when Dot(n, p) + d is not negative. The length field holds
// the size of n, so that MayBeVisible can compare against distances without normalising.
WorldDrawer::WorldDrawer(const CameraView& view, float targetHeightPx, DrawList& out, SDL_Renderer* renderer)
    : view(view), targetHeight(targetHeightPx), out(out), renderer(renderer) {
    const float halfWidth = view.halfWidthUnit();
    const float halfHeight = view.halfHeightUnit();
    const float hw = halfWidth * kGuardBand;
    const float hh = halfHeight * kGuardBand;
    // The near plane, z >= nearClipPlane. The far distance has no plane here; meshes and triangles
    // are tested against it separately and not cut by it.
    planes[0] = {Vector3(0.0f, 0.0f, 1.0f), -view.nearClipPlane, 1.0f};
    if (view.orthographic) {
        planes[1] = {Vector3(1.0f, 0.0f, 0.0f), hw, 1.0f};
        planes[2] = {Vector3(-1.0f, 0.0f, 0.0f), hw, 1.0f};
        planes[3] = {Vector3(0.0f, 1.0f, 0.0f), hh, 1.0f};
        planes[4] = {Vector3(0.0f, -1.0f, 0.0f), hh, 1.0f};
    } else {
        // The perspective side planes pass through the eye, so d is 0. This one keeps x + hw * z
        // >= 0, that is x / z >= -hw, with hw being the half width at depth 1.
        planes[1] = {Vector3(1.0f, 0.0f, hw), 0.0f, 0.0f};
        planes[2] = {Vector3(-1.0f, 0.0f, hw), 0.0f, 0.0f};
        planes[3] = {Vector3(0.0f, 1.0f, hh), 0.0f, 0.0f};
        planes[4] = {Vector3(0.0f, -1.0f, hh), 0.0f, 0.0f};
        for (int i = 1; i < 5; ++i)
            planes[i].length = planes[i].n.magnitude();
    }
    // The rightmost matrix acts first: move the camera to the origin, then undo its rotation. An
    // unrotated camera at (0, 0, -10) sees the world origin at view z 10.
    worldToView =
        Matrix4x4::Rotate(Quaternion::Inverse(view.rotation)) * Matrix4x4::Translate(-view.position);
    screenScaleX = 0.5f * view.pixelWidth / halfWidth;
    // Negative because view y goes up while screen y goes down.
    screenScaleY = -0.5f * view.pixelHeight / halfHeight;
    screenCentreX = view.pixelX + 0.5f * view.pixelWidth;
    // pixelY counts from the bottom of the target: on a target 600 high, a view with pixelY 0 and
    // height 300 is centred at 600 - 0 - 150 = 450.
    screenCentreY = targetHeight - view.pixelY - 0.5f * view.pixelHeight;
}

// Bit i is set when the point is outside planes[i]; 0 means inside all five. DrawMesh ANDs the
// masks of three corners to reject a triangle and ORs them to learn whether it needs clipping.
unsigned WorldDrawer::OutsideMask(Vector3 viewPoint) const {
    unsigned mask = 0;
    for (unsigned i = 0; i < 5; ++i)
        if (Vector3::Dot(planes[i].n, viewPoint) + planes[i].d < 0.0f)
            mask |= 1u << i;
    return mask;
}

SDL_FPoint WorldDrawer::ToScreenPosition(Vector3 viewPoint) const {
    // An orthographic view does not shrink with distance, so its depth is fixed at 1. With
    // screenScaleX 400, a perspective point at x 1 and depth 2 lands 200 pixels right of the
    // centre.
    const float depth = view.orthographic ? 1.0f : viewPoint.z;
    const float inverseDepth = 1.0f / (std::fabs(depth) > 1e-6f ? depth : 1e-6f);
    return SDL_FPoint{screenCentreX + viewPoint.x * inverseDepth * screenScaleX,
                      screenCentreY + viewPoint.y * inverseDepth * screenScaleY};
}

SDL_Texture* WorldDrawer::Native(const Texture2D* texture) const {
    return texture != nullptr ? texture->NativeTexture(renderer) : nullptr;
}

SDL_Vertex WorldDrawer::ToScreen(const ClipVertex& v) const {
    SDL_Vertex out{};
    out.position = ToScreenPosition(v.p);
    out.color = ToSdlColor(v.c);
    // SDL refuses a whole batch over one coordinate outside 0..1, and
    // clipping or rounding can step a hair outside; it cannot tile anyway.
    out.tex_coord.x = std::clamp(v.uv.x, 0.0f, 1.0f);
    out.tex_coord.y = std::clamp(v.uv.y, 0.0f, 1.0f);
    return out;
}

// Clips a convex polygon in view space against each plane in turn, projects what is left and adds
// it as a triangle fan. Position, colour and uv are all interpolated at the cuts. Gives the number
// of triangles added, 0 when nothing is left.
int WorldDrawer::AddPolygon(ClipVertex* polygon, int count, SDL_Texture* texture, BlendMode blend,
                            int sortingOrder) {
    ClipVertex first[kMaxPolygon];
    ClipVertex second[kMaxPolygon];
    std::copy(polygon, polygon + std::min(count, kMaxPolygon), first);
    ClipVertex* in = first;
    ClipVertex* next = second;
    // Walks the edges a to b, reading from one buffer and writing to the other: a is kept if
    // inside, and a new corner is added where the edge crosses the plane. A triangle with one
    // corner outside comes out with four corners.
    for (const Plane& plane : planes) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = in[i];
            const ClipVertex& b = in[(i + 1) % count];
            const float da = Vector3::Dot(plane.n, a.p) + plane.d;
            const float db = Vector3::Dot(plane.n, b.p) + plane.d;
            if (da >= 0.0f && kept < kMaxPolygon)
                next[kept++] = a;
            if ((da >= 0.0f) != (db >= 0.0f) && kept < kMaxPolygon) {
                // Share of the way from a to b at which the edge meets the plane: da = 1 and db =
                // -3 give 0.25. The two lie on different sides, so the divisor is not zero.
                const float t = da / (da - db);
                next[kept++] =
                    ClipVertex{Vector3::LerpUnclamped(a.p, b.p, t), Color::LerpUnclamped(a.c, b.c, t),
                               Vector2::LerpUnclamped(a.uv, b.uv, t)};
            }
        }
        count = kept;
        if (count < 3)
            return 0;
        std::swap(in, next);
    }
    // The mean view depth of the clipped corners is given to every triangle of the fan, so the
    // pieces of one polygon carry the same depth.
    float depth = 0.0f;
    for (int i = 0; i < count; ++i)
        depth += in[i].p.z;
    depth /= static_cast<float>(count);
    const SDL_Vertex anchor = ToScreen(in[0]);
    SDL_Vertex previous = ToScreen(in[1]);
    // Each triangle joins the first corner to the next edge, which is right only for a convex
    // outline. Five corners give three triangles.
    for (int i = 2; i < count; ++i) {
        const SDL_Vertex current = ToScreen(in[i]);
        out.AddTriangle(anchor, previous, current, depth, sortingOrder, texture, blend);
        previous = current;
    }
    return count - 2;
}

bool WorldDrawer::MayBeVisible(const Mesh& mesh, const Matrix4x4& localToWorld) const {
    if (mesh.vertices.empty())
        return false;
    // Finds the local bounding box from all vertices on each call; the sphere tested below has the
    // box's centre and half its diagonal.
    Vector3 low = mesh.vertices.front();
    Vector3 high = low;
    for (const Vector3& v : mesh.vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    // The longest transformed axis scales the whole sphere, so a scale of (1, 3, 1) triples the
    // radius.
    float scale = 0.0f;
    for (int col = 0; col < 3; ++col) {
        const Vector4 axis = localToWorld.GetColumn(col);
        scale = std::max(scale, Vector3(axis.x, axis.y, axis.z).magnitude());
    }
    const float radius = (high - low).magnitude() * 0.5f * scale;
    const Vector3 centre = worldToView.MultiplyPoint3x4(localToWorld.MultiplyPoint3x4((low + high) * 0.5f));
    if (centre.z - radius > view.farClipPlane)
        return false;
    for (const Plane& plane : planes) {
        // The left side is the distance to the plane multiplied by the length of n, so the radius
        // is multiplied by it too. The mesh is skipped when the whole sphere is on the outer side.
        if (Vector3::Dot(plane.n, centre) + plane.d < -radius * plane.length)
            return false;
    }
    return true;
}

int WorldDrawer::DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material,
                          const LightingEnvironment& env, int sortingOrder) {
    // Most of a level lies behind or beside the camera: skip whole meshes
    // whose bounding sphere is outside the view before touching a vertex.
    if (!MayBeVisible(mesh, localToWorld))
        return 0;
    const int vertexCount = mesh.vertexCount();
    // Optional arrays are used only when they have one entry per vertex, which makes indexing them
    // with a checked vertex index valid.
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const bool hasColors = mesh.colors.size() == mesh.vertices.size();
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();
    // The flag is stored on the mesh, so a faulty one is reported once and not every frame.
    if (!mesh.isBadDataLogged &&
        ((!mesh.normals.empty() && !hasNormals) || (!mesh.colors.empty() && !hasColors) ||
         (!mesh.uv.empty() && !hasUv) || mesh.triangles.size() % 3 != 0)) {
        mesh.isBadDataLogged = true;
        Debug::LogError("Render: mesh '" + mesh.name +
                        "' has vertex arrays of different lengths; the odd ones are ignored");
    }
    const bool isMirrored = Determinant3(localToWorld) < 0.0f;
    const bool isLit = material.isLit();
    const Color tonedEmission = isLit ? ToneEmission(material.EmissionColor()) : Color();
    // The inverse transpose keeps normals perpendicular to their surface when the scale differs
    // between axes. It is skipped when no vertex normal will be lit.
    const Matrix4x4 normalMatrix = isLit && hasNormals ? localToWorld.inverse().transpose() : Matrix4x4();
    const Matrix4x4 localToView = worldToView * localToWorld;

    // Every vertex is transformed, tested against the view and (when inside)
    // projected once, however many triangles share it.
    MeshScratch& scratch = Scratch();
    scratch.viewPositions.resize(vertexCount);
    scratch.outside.resize(vertexCount);
    scratch.screen.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        const Vector3 p = localToView.MultiplyPoint3x4(mesh.vertices[i]);
        scratch.viewPositions[i] = p;
        scratch.outside[i] = OutsideMask(p);
        if (scratch.outside[i] == 0)
            scratch.screen[i] = ToScreenPosition(p);
    }
    // World positions and vertex light are worked out only for the corners
    // of triangles that are drawn: back faces and the part of a mesh outside
    // the view cost nothing.
    scratch.done.assign(vertexCount, 0);
    scratch.worldPositions.resize(vertexCount);
    scratch.shaded.resize(hasNormals ? vertexCount : 0);
    const std::vector<Vector3>& viewPositions = scratch.viewPositions;
    // The returned references stay valid through the triangle loop, since none of the scratch
    // arrays is resized after this point.
    auto worldAt = [&](int i) -> const Vector3& {
        if ((scratch.done[i] & kHasWorld) == 0) {
            scratch.worldPositions[i] = localToWorld.MultiplyPoint3x4(mesh.vertices[i]);
            scratch.done[i] |= kHasWorld;
        }
        return scratch.worldPositions[i];
    };

    // Smooth shading needs vertex normals; without them each triangle is lit
    // by its own face normal below.
    const Color materialColor = material.color();
    // Must be called only when the mesh has normals, as shaded is empty otherwise. The result is
    // stored, so a vertex shared by six triangles is lit once.
    auto shadedAt = [&](int i) -> const Color& {
        if ((scratch.done[i] & kHasShade) == 0) {
            const Color base = hasColors ? materialColor * mesh.colors[i] : materialColor;
            if (!isLit) {
                scratch.shaded[i] = base;
            } else {
                const Vector3 normal = normalMatrix.MultiplyVector(mesh.normals[i]).normalized();
                scratch.shaded[i] = ShadeLit(base, tonedEmission, normal, worldAt(i), env);
            }
            scratch.done[i] |= kHasShade;
        }
        return scratch.shaded[i];
    };
    // Around 2, also used when the property is absent, back faces are dropped; around 1, front
    // faces are; below 0.5 both sides are drawn.
    const float cull = material.HasProperty(Material::kCull) ? material.GetFloat(Material::kCull) : 2.0f;
    const Texture2D* texture = material.mainTexture().get();
    SDL_Texture* native = Native(texture);
    // A texture that exists but could not be uploaded draws nothing, whereas a material without a
    // texture goes on with a null one.
    if (texture != nullptr && native == nullptr)
        return 0;
    const BlendMode blend = material.blendMode();

    int added = 0;
    bool isBadIndexSeen = false;
    // Stopping at t + 2 ignores one or two leftover indices at the end of the list.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        // Has to come before any per-vertex array is read with these indices.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) {
            isBadIndexSeen = true;
            continue;
        }
        const unsigned outsideAll = scratch.outside[ia] & scratch.outside[ib] & scratch.outside[ic];
        const unsigned outsideAny = scratch.outside[ia] | scratch.outside[ib] | scratch.outside[ic];
        // All three corners beyond one plane: nothing of it can show.
        if (outsideAll != 0)
            continue;
        const Vector3& a = viewPositions[ia];
        const Vector3& b = viewPositions[ib];
        const Vector3& c = viewPositions[ic];
        // Dropped only when all three corners are too far; a triangle that crosses the far
        // distance is drawn whole.
        if (a.z > view.farClipPlane && b.z > view.farClipPlane && c.z > view.farClipPlane)
            continue;
        // Corners that run clockwise as the camera sees them give a normal towards it: (0, 0, 5),
        // (0, 1, 5), (1, 0, 5) give (0, 0, -1), a front face. Mirroring reverses the winding, so
        // the normal is turned back.
        Vector3 face = Vector3::Cross(b - a, c - a);
        if (isMirrored)
            face = -face;
        // In perspective the line of sight differs per triangle, so the normal is compared with
        // the vector from the eye to corner a. In an orthographic view that line is the z axis
        // everywhere.
        const bool isFront = view.orthographic ? face.z < 0.0f : Vector3::Dot(face, a) < 0.0f;
        if ((cull >= 1.5f && !isFront) || (cull >= 0.5f && cull < 1.5f && isFront))
            continue;

        // A sliver wholly in view is dropped before it is lit.
        if (outsideAny == 0 && FillsNoPixel(scratch.screen[ia], scratch.screen[ib], scratch.screen[ic]))
            continue;
        const int corners[3] = {ia, ib, ic};
        Color faceColor = materialColor;
        // The whole triangle takes the light that reaches its first corner, using the world-space
        // face normal.
        if (!hasNormals && isLit) {
            const Vector3& worldA = worldAt(ia);
            Vector3 worldFace = Vector3::Cross(worldAt(ib) - worldA, worldAt(ic) - worldA);
            if (isMirrored)
                worldFace = -worldFace;
            faceColor = ShadeLit(materialColor, tonedEmission, worldFace.normalized(), worldA, env);
        }
        // One colour per triangle: SDL's software rasteriser fills
        // single-colour triangles several times faster than blended ones, and
        // the faceted light suits the game's low-poly look.
        Color flat(0.0f, 0.0f, 0.0f, 0.0f);
        // Averages the three corner colours. Without normals the vertex colours are multiplied in
        // here, after the lighting, as faceColor was made from the material colour alone.
        for (int index : corners) {
            Color color = hasNormals ? shadedAt(index) : faceColor;
            if (!hasNormals && hasColors)
                color = color * mesh.colors[index];
            flat = flat + color * (1.0f / 3.0f);
        }
        // Mesh uvs count from the bottom of the texture; SDL from the top.
        auto uvOf = [&](int index) {
            const Vector2 uv = hasUv ? mesh.uv[index] : Vector2::zero();
            return Vector2(uv.x, 1.0f - uv.y);
        };
        if (outsideAny == 0) {
            // Wholly inside the view: nothing to clip, the corners' screen
            // positions are already known.
            const SDL_Color color = ToSdlColor(flat);
            SDL_Vertex screen[3];
            for (int k = 0; k < 3; ++k) {
                const Vector2 uv = uvOf(corners[k]);
                screen[k] =
                    SDL_Vertex{scratch.screen[corners[k]], color,
                               SDL_FPoint{std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)}};
            }
            out.AddTriangle(screen[0], screen[1], screen[2], (a.z + b.z + c.z) / 3.0f, sortingOrder, native,
                            blend);
            ++added;
            continue;
        }
        // Some corner is outside a plane, so its screen position was not worked out. The triangle
        // goes back to view space to be clipped and projected.
        ClipVertex polygon[3];
        for (int k = 0; k < 3; ++k)
            polygon[k] = ClipVertex{viewPositions[corners[k]], flat, uvOf(corners[k])};
        added += AddPolygon(polygon, 3, native, blend, sortingOrder);
    }
    // Shares its flag with the array length check above, so a mesh already reported there is not
    // reported a second time.
    if (isBadIndexSeen && !mesh.isBadDataLogged) {
        mesh.isBadDataLogged = true;
        Debug::LogError("Render: mesh '" + mesh.name +
                        "' has triangles naming missing vertices; they are skipped");
    }
    return added;
}

// Expects the corners as bottom-left, top-left, top-right, bottom-right. There is no facing test,
// so the quad shows from both sides.
int WorldDrawer::DrawQuad(const Vector3 (&corners)[4], Rect uv, Color color, const Texture2D* texture,
                          BlendMode blend, int sortingOrder) {
    SDL_Texture* native = Native(texture);
    if (texture != nullptr && native == nullptr)
        return 0;
    // v0 is the top edge, as v grows downwards here. A negative width or height is allowed and
    // mirrors the picture.
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const Vector2 uvs[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    ClipVertex polygon[4];
    for (int k = 0; k < 4; ++k)
        polygon[k] = ClipVertex{worldToView.MultiplyPoint3x4(corners[k]), color, uvs[k]};
    return AddPolygon(polygon, 4, native, blend, sortingOrder);
}

// Draws a strip through the points that is turned towards the camera. Each point is widened to
// both sides in view space, and each pair of neighbours becomes one untextured quad.
int WorldDrawer::DrawRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                            const std::vector<Color>& colors, BlendMode blend, int sortingOrder) {
    const std::size_t count = points.size();
    // One point has no direction, and every point needs its own width and colour, so other input
    // draws nothing.
    if (count < 2 || widths.size() != count || colors.size() != count)
        return 0;
    std::vector<Vector3> viewPoints(count);
    for (std::size_t i = 0; i < count; ++i)
        viewPoints[i] = worldToView.MultiplyPoint3x4(points[i]);
    std::vector<Vector3> left(count), right(count);
    Vector3 lastSide(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // bends; the two end points use themselves in place of the missing neighbour.
        const Vector3 before = viewPoints[i > 0 ? i - 1 : i];
        const Vector3 after = viewPoints[i + 1 < count ? i + 1 : i];
        const Vector3 toEye = view.orthographic ? Vector3(0.0f, 0.0f, -1.0f) : -viewPoints[i];
        // Perpendicular to both the path and the line of sight. A path along +x in an orthographic
        // view gives (0, 1, 0), so a width of 0.2 puts the edges 0.1 above and below.
        Vector3 side = Vector3::Cross(after - before, toEye).normalized();
        // A proper side has squared length 1. A smaller one means the points coincide or the path
        // runs straight at the eye; the previous side is then used again so that the strip keeps
        // its width.
        if (side.sqrMagnitude() < 0.5f)
            side = lastSide;
        lastSide = side;
        left[i] = viewPoints[i] + side * (widths[i] * 0.5f);
        right[i] = viewPoints[i] - side * (widths[i] * 0.5f);
    }
    int added = 0;
    const float step = 1.0f / static_cast<float>(count - 1);
    // Neighbouring quads share the edge points at i + 1, so the strip has no gaps at its bends.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float t0 = step * static_cast<float>(i), t1 = t0 + step;
        ClipVertex polygon[4] = {{left[i], colors[i], {t0, 0.0f}},
                                 {left[i + 1], colors[i + 1], {t1, 0.0f}},
                                 {right[i + 1], colors[i + 1], {t1, 1.0f}},
                                 {right[i], colors[i], {t0, 1.0f}}};
        added += AddPolygon(polygon, 4, nullptr, blend, sortingOrder);
    }
    return added;
}

int WorldDrawer::DrawGlow(Vector3 worldPosition, float radius, Color color, int sortingOrder) {
    if (radius <= 0.0f)
        return 0;
    SDL_Texture* native = Native(Texture2D::SoftGlow().get());
    if (native == nullptr)
        return 0;
    // An octagon around the disc instead of a square: the corners are
    // transparent anyway, and additive fill is the costly part of a glow.
    constexpr int kSides = 8;
    // Pushes the corners out by 1 / cos(22.5 degrees), about 1.082, so that the octagon's edges
    // touch the disc and do not cut into it.
    const float reach = 1.0f / std::cos(Mathf::PI / kSides);
    // Offsets are added in view space, so the glow faces the camera however it is turned.
    const Vector3 centre = worldToView.MultiplyPoint3x4(worldPosition);
    ClipVertex polygon[kSides];
    for (int i = 0; i < kSides; ++i) {
        // Clockwise as seen by the camera, like every front face.
        const float angle = -2.0f * Mathf::PI * (static_cast<float>(i) + 0.5f) / kSides;
        // The half step in the angle puts edges, not corners, at the far left, right, top and
        // bottom. x and y therefore peak at 1 and the uvs stay within 0..1: corner 0 is (1, -0.41)
        // with uv (1, 0.71).
        const float x = std::cos(angle) * reach, y = std::sin(angle) * reach;
        polygon[i] = ClipVertex{
            centre + Vector3(x * radius, y * radius, 0.0f), color, {0.5f + 0.5f * x, 0.5f - 0.5f * y}};
    }
    return AddPolygon(polygon, kSides, native, BlendMode::Additive, sortingOrder);
}

} // namespace engine
