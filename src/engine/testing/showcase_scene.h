/*
 * Fills the current world with a fixed demonstration scene and moves its ball by hand. Build
 * creates the camera, lights, steps, tubes, rings and ball in one pass and returns pointers to the
 * parts a caller needs later. TrackPoint is the one source of positions along the path, so steps,
 * tubes, rings and ball stay aligned when its formula changes. PlaceBall needs a Scene that Build
 * has filled.
 */
#pragma once

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

#include <cmath>
#include <vector>

namespace showcase {

// A track like the game's: glowing steps along a winding path, tubes between
// them, rings over the next nodes, a ball with its light and trail, and a few
// glow sprites. About two thousand triangles.
struct Scene {
    // These pointers don't own their objects; they hold only as long as the objects exist in the
    // world.
    engine::GameObject* ball = nullptr;
    engine::Camera* camera = nullptr;
    // Counts mesh triangles once per object using them, so a mesh shared by forty steps is added
    // forty times. Sprites and the trail aren't included.
    int triangles = 0;
};

// t counts steps and may be fractional. Each whole step moves 2 units along z while x swings
// between -2.2 and 2.2; t = 2 gives x = 2.2 * sin(1.1), about 1.96, and z = 4.
inline engine::Vector3 TrackPoint(float t) {
    return {2.2f * std::sin(t * 0.55f), 0.0f, t * 2.0f};
}

inline Scene Build() {
    using namespace engine;
    Scene scene;
    const Color hot[] = {Color::FromBytes(0xFF, 0x00, 0xFF), Color::FromBytes(0xFF, 0x00, 0x7F),
                         Color::FromBytes(0xFF, 0x7F, 0x00), Color::FromBytes(0xFF, 0xFF, 0x00)};
    const Color cold[] = {Color::FromBytes(0x00, 0xFF, 0x7F), Color::FromBytes(0x00, 0xFF, 0xFF),
                          Color::FromBytes(0x00, 0x7F, 0xFF), Color::FromBytes(0x7F, 0x00, 0xFF)};

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0.0f, 6.0f, -3.0f});
    cameraObject->transform()->SetRotation(Quaternion::Euler(42.0f, 0.0f, 0.0f));
    scene.camera = cameraObject->AddComponent<Camera>();
    scene.camera->fieldOfView = 60.0f;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto* sunLight = sun->AddComponent<Light>();
    sunLight->type = LightType::Directional;
    sunLight->intensity = 0.7f;
    sunLight->color = Color(0.75f, 0.8f, 1.0f);

    auto stepMesh = Mesh::CreateBox({1.3f, 0.18f, 1.3f});
    auto stepMaterialDark = Material::Create("Standard", "Step");
    stepMaterialDark->SetColor(Color(0.16f, 0.15f, 0.28f));
    auto tubeMaterial = Material::Create("Neon", "Tube");
    tubeMaterial->SetColor(Color(0.1f, 0.1f, 0.2f));
    tubeMaterial->SetColor("_Emission_Color", Color(0.2f, 0.6f, 1.0f) * 1000.0f);

    // One sprite serves all the glows; their tint comes from each SpriteRenderer's colour.
    auto glowSprite = Sprite::Create(Texture2D::SoftGlow(), {}, {0.5f, 0.5f}, 64.0f);

    constexpr int kSteps = 40;
    for (int i = 0; i < kSteps; ++i) {
        const float t = static_cast<float>(i);
        GameObject* step = GameObject::Create("Step " + std::to_string(i));
        step->transform()->SetPosition(TrackPoint(t));
        step->AddComponent<MeshFilter>()->sharedMesh = stepMesh;
        auto* renderer = step->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(stepMaterialDark);
        scene.triangles += stepMesh->triangleCount();
        // The first seven steps are lit, with odd ones taking hot colours and even ones cold. For
        // i = 0 to 6 the picks are cold 0, hot 1, cold 2, hot 3, cold 0, hot 1, cold 2.
        if (i < 7) {
            // Lit steps: colour, emission times three and the keyword.
            const Color c = i % 2 == 1 ? hot[i % 4] : cold[i % 4];
            // All forty steps were given stepMaterialDark, so the lit colour is set through this
            // renderer's material() and not on that shared pointer.
            std::shared_ptr<Material> own = renderer->material();
            own->SetColor(c);
            own->SetColor("_EmissionColor", c * 3.0f);
            own->EnableKeyword("_EMISSION");
            GameObject* glow = GameObject::Create("Light", step->transform());
            glow->transform()->SetLocalPosition({0.0f, 0.1f, 0.0f});
            // The quarter turn about x lays the upright sprite flat on the step. The glow is a
            // child of the step, so its position, rotation and scale are local to it.
            glow->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
            glow->transform()->SetLocalScale({2.2f, 2.2f, 1.0f});
            auto* sprite = glow->AddComponent<SpriteRenderer>();
            sprite->sprite = glowSprite;
            sprite->color = Color(c.r, c.g, c.b, 0.35f);
            sprite->SetSharedMaterial(Material::Create("Additive", "Glow"));
        }
    }

    // Tube segments between consecutive steps, lifted a little.
    for (int i = 0; i + 1 < kSteps; i += 2) {
        std::vector<Vector3> path;
        for (int k = 0; k <= 6; ++k) {
            // k / 3 runs from 0 to 2, so seven points cover two steps: i = 4 gives t = 4 to 6.
            // Since i also advances by 2, the next tube begins exactly where this one ends.
            const float t = static_cast<float>(i) + static_cast<float>(k) / 3.0f;
            path.push_back(TrackPoint(t) + Vector3(0.0f, -0.25f, 0.0f));
        }
        auto tube = Mesh::CreateTube(path, 0.07f, 6);
        GameObject* segment = GameObject::Create("Tube " + std::to_string(i));
        segment->AddComponent<MeshFilter>()->sharedMesh = tube;
        segment->AddComponent<MeshRenderer>()->SetSharedMaterial(tubeMaterial);
        scene.triangles += tube->triangleCount();
    }

    // Rings over the next three nodes: the first turning green, the others pink.
    auto ringMesh = Mesh::CreateRing(0.62f, 0.78f, 40);
    for (int n = 0; n < 3; ++n) {
        GameObject* ring = GameObject::Create("Ring " + std::to_string(n));
        // The rings sit at t = 3, 5 and 7, slightly above the track.
        ring->transform()->SetPosition(TrackPoint(static_cast<float>(3 + 2 * n)) +
                                       Vector3(0.0f, 0.12f, 0.0f));
        ring->transform()->SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        // Farther rings are smaller: 1.6, 1.3, then 1.0 times the shared mesh.
        const float scale = 1.6f - 0.3f * n;
        ring->transform()->SetLocalScale({scale, scale, scale});
        ring->AddComponent<MeshFilter>()->sharedMesh = ringMesh;
        auto* renderer = ring->AddComponent<MeshRenderer>();
        auto material = Material::Create("Neon", "Ring");
        const Color c = n == 0 ? Color::green() : Color::FromBytes(0xFF, 0x25, 0xF2);
        material->SetColor(c);
        // The Neon materials here receive emission as "_Emission_Color", while the Standard ones
        // use "_EmissionColor" together with a keyword. Keep the two spellings apart when copying
        // material code.
        material->SetColor("_Emission_Color", c * 1000.0f);
        renderer->SetSharedMaterial(material);
        scene.triangles += ringMesh->triangleCount();
    }

    // The ball: a shiny sphere with a pink light and a trail.
    scene.ball = GameObject::Create("Ball");
    scene.ball->transform()->SetPosition(TrackPoint(2.0f) + Vector3(0.0f, 0.9f, 0.0f));
    auto sphere = Mesh::CreateSphere(0.32f, 28, 20);
    scene.ball->AddComponent<MeshFilter>()->sharedMesh = sphere;
    auto ballMaterial = Material::Create("Standard", "Ball");
    ballMaterial->SetColor(Color(1.0f, 0.55f, 0.9f));
    ballMaterial->SetColor("_EmissionColor", Color(0.35f, 0.05f, 0.3f));
    ballMaterial->EnableKeyword("_EMISSION");
    scene.ball->AddComponent<MeshRenderer>()->SetSharedMaterial(ballMaterial);
    scene.triangles += sphere->triangleCount();
    // As a child of the ball, the lamp follows it whenever PlaceBall moves it.
    GameObject* lamp = GameObject::Create("Light", scene.ball->transform());
    auto* light = lamp->AddComponent<Light>();
    light->color = Color::FromBytes(0xFF, 0x40, 0xE0);
    light->intensity = 15.0f;
    light->range = 6.0f;
    auto* trail = scene.ball->AddComponent<TrailRenderer>();
    trail->time = 0.4f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0.0f;
    // The gradient's second colour has alpha 0 and endWidth is 0, so the tail both fades and
    // narrows to nothing.
    trail->colorGradient = Gradient(Color(1.0f, 0.3f, 0.9f, 0.9f), Color(0.3f, 0.2f, 1.0f, 0.0f));
    return scene;
}

// Moves the ball along an arc from step 2 towards step 4 (t in 0..1).
inline void PlaceBall(Scene& scene, float t) {
    // Only the two end points come from the track. Between them the ball goes straight in x and z
    // and doesn't follow the curve through step 3.
    const engine::Vector3 from = TrackPoint(2.0f), to = TrackPoint(4.0f);
    engine::Vector3 p = engine::Vector3::Lerp(from, to, t);
    // The height is 0.35 at both ends and peaks halfway: t = 0.5 adds 0.35 + 2.2 * 0.25 = 0.9.
    // Outside 0 to 1 the product turns negative and pulls the ball down.
    p.y += 0.35f + 2.2f * t * (1.0f - t);
    scene.ball->transform()->SetPosition(p);
}

} // namespace showcase
