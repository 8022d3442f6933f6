#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/render/camera_view.h"
#include "engine/render/material.h"

#include <SDL.h>

#include <vector>

namespace engine {

class DrawList;
class Mesh;
class Texture2D;

// The lights that shade one frame: ambient plus directional and point lights.
struct LightSample {
    bool isDirectional = true;
    Vector3 direction{0.0f, -1.0f, 0.0f}; // where a directional light shines, unit
    Vector3 position;                     // point lights
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
};

struct LightingEnvironment {
    Color ambient{0.22f, 0.2f, 0.32f, 1.0f};
    std::vector<LightSample> lights;
};

// Colour of a surface point lit by env: base * (ambient + diffuse light) plus
// the material's emission. Emission brighter than 1 keeps its hue at full
// strength instead of washing out to white. Channels are left unclamped.
Color ShadeSurface(const Material& material, Color baseColor, Vector3 worldNormal, Vector3 worldPosition,
                   const LightingEnvironment& env);

// Turns world geometry into screen triangles for one camera: transforms,
// culls back faces, clips against the near plane (and a band around the
// view, so no coordinate grows without bound), projects, and adds the result
// to a DrawList. targetHeightPx is the height of the render target, for SDL's
// top-down rows.
class WorldDrawer {
public:
    WorldDrawer(const CameraView& view, float targetHeightPx, DrawList& out, SDL_Renderer* renderer);

    // Returns the number of triangles added.
    int DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material,
                 const LightingEnvironment& env, int sortingOrder);
    // A textured quad; corners bottom-left, top-left, top-right, bottom-right
    // in world space, uv the texture rect (top-left origin). Both sides show.
    int DrawQuad(const Vector3 (&corners)[4], Rect uv, Color color, const Texture2D* texture, BlendMode blend,
                 int sortingOrder);
    // A camera-facing band through points, widths and colours per point.
    int DrawRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                   const std::vector<Color>& colors, BlendMode blend, int sortingOrder);
    // A soft round glow facing the camera, added to what is behind.
    int DrawGlow(Vector3 worldPosition, float radius, Color color, int sortingOrder);

private:
    // False when the mesh's bounding sphere lies wholly outside the view.
    bool MayBeVisible(const Mesh& mesh, const Matrix4x4& localToWorld) const;
    struct ClipVertex {
        Vector3 p;
        Color c;
        Vector2 uv;
    };
    int AddPolygon(ClipVertex* polygon, int count, SDL_Texture* texture, BlendMode blend, int sortingOrder);
    // Bit i set: the view point lies outside planes[i].
    unsigned OutsideMask(Vector3 viewPoint) const;
    SDL_FPoint ToScreenPosition(Vector3 viewPoint) const;
    SDL_Vertex ToScreen(const ClipVertex& v) const;
    SDL_Texture* Native(const Texture2D* texture) const;

    CameraView view;
    float targetHeight;
    DrawList& out;
    SDL_Renderer* renderer;
    struct Plane {
        Vector3 n;
        float d;
        float length; // of n, to compare bounding spheres
    };
    Plane planes[5];
    // Fixed for the frame: the world-to-view transform and the factors that
    // take a view point to target pixels (x/z and y/z for perspective).
    Matrix4x4 worldToView;
    float screenScaleX = 1.0f;
    float screenScaleY = 1.0f;
    float screenCentreX = 0.0f;
    float screenCentreY = 0.0f;
};

} // namespace engine
