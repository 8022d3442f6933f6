#include "game/play/level_builder.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

#include "game/level/level_file.h"
#include "game/play/ball_body.h"
#include "game/play/dictionary_controller.h"
#include "game/play/level_controller.h"
#include "game/play/line_controller.h"
#include "game/play/ring_zoom.h"
#include "game/play/step_controller.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr float kBallRadius = 0.3f;
constexpr float kTubeRadius = 0.08f;
// A ring opens at a quarter of its full size and shrinks to a tenth: from
// twice a pad's width to just inside it.
constexpr float kRingOuterRadius = 4.8f;
constexpr float kRingInnerRadius = 4.3f;
constexpr int kRingTexturePixels = 256;
// Above the ball and the track, which share order 0.
constexpr int kRingSortingOrder = 1;

// The flat ring: a white band with soft edges on a clear square, the size of
// the 3D ring, tinted by the ring's colour.
std::shared_ptr<const engine::Sprite> RingSprite() {
    static const std::shared_ptr<const engine::Sprite> sprite = [] {
        constexpr int size = kRingTexturePixels;
        constexpr float half = size / 2.0f;
        constexpr float inner = kRingInnerRadius / kRingOuterRadius;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
                // Coverage of the band, with a one-pixel ramp at each edge.
                const float edge = 1.0f / half;
                const float cover = std::clamp(std::min(r - inner, 1.0f - r) / edge + 0.5f, 0.0f, 1.0f);
                const auto alpha = static_cast<std::uint32_t>(std::lround(cover * 255.0f));
                pixels[static_cast<std::size_t>(y) * size + x] = 0xFFFFFF00u | alpha;
            }
        }
        auto texture = engine::Texture2D::FromPixels(size, size, pixels.data(), "Ring");
        return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, size / (2.0f * kRingOuterRadius), {},
                                      "Ring");
    }();
    return sprite;
}

engine::MeshRenderer* AddMesh(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    object->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    engine::MeshRenderer* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// The pad shapes of the step skins, by step skin id: the table's materials
// dress them. Every step carries one model per skin, the skin's own shown.
std::vector<std::shared_ptr<engine::Mesh>> StepModelMeshes() {
    using engine::Mesh;
    using engine::Vector3;
    return {
        Mesh::CreateBox(Vector3(1.2f, 0.15f, 1.2f)),   // 0: the plain pad
        Mesh::CreateCylinder(0.68f, 0.15f, 32),        // 1: a round pad
        Mesh::CreateCylinder(0.7f, 0.18f, 6),          // 2: a hexagon
        Mesh::CreateBox(Vector3(1.35f, 0.08f, 1.35f)), // 3: a thin plate
        Mesh::CreateCylinder(0.7f, 0.15f, 8),          // 4: an octagon
        Mesh::CreateBox(Vector3(1.0f, 0.28f, 1.0f)),   // 5: a block
        Mesh::CreateBox(Vector3(1.45f, 0.12f, 0.95f)), // 6: a wide slab
        Mesh::CreateCylinder(0.66f, 0.24f, 5),         // 7: a pentagon
        Mesh::CreateCylinder(0.74f, 0.1f, 12),         // 8: a dial
    };
}

void BuildStep(const LevelStep& data, int index, engine::Transform* parent,
               const std::vector<std::shared_ptr<engine::Mesh>>& modelMeshes,
               const std::shared_ptr<engine::Material>& padMaterial,
               const std::shared_ptr<engine::Mesh>& ringMesh) {
    engine::GameObject* step = engine::GameObject::Create("Step" + std::to_string(index), parent);
    step->transform()->SetLocalPosition(data.position);
    step->transform()->SetLocalEulerAngles(data.rotation);
    auto* controller = step->AddComponent<StepController>();
    controller->circlePoint = data.circlePoint;

    engine::GameObject* model = engine::GameObject::Create("Model", step->transform());
    controller->meshModel = AddMesh(model, modelMeshes.front(), padMaterial);
    controller->listMeshModel.push_back(controller->meshModel);
    controller->objModel = model;

    for (int i = 0; i < 2; ++i) {
        engine::GameObject* glow =
            engine::GameObject::Create(i == 0 ? "Light1" : "Light2", step->transform());
        glow->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.05f * static_cast<float>(i + 1), 0.0f));
        glow->transform()->SetLocalEulerAngles(engine::Vector3(90.0f, 0.0f, 0.0f));
        auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
        sprite->SetSharedMaterial(engine::Material::Create("Additive", "StepGlow"));
        (i == 0 ? controller->light1 : controller->light2) = sprite;
        glow->SetActive(false);
    }

    // The ring sits where the ball lands, facing up; it stays hidden until
    // the play opens it.
    engine::GameObject* ring = engine::GameObject::Create("Ring", step->transform());
    ring->SetActive(false);
    ring->transform()->SetPosition(data.tapPoint);
    ring->transform()->SetLocalEulerAngles(engine::Vector3(90.0f, 0.0f, 0.0f));
    auto* flat = ring->AddComponent<engine::SpriteRenderer>();
    flat->sprite = RingSprite();
    // The ball comes down onto the ring in its last moments: the ring draws
    // over it so that the player still sees the ring turn.
    flat->sortingOrder = kRingSortingOrder;
    flat->SetSharedMaterial(engine::Material::Create("Additive", "Ring"));
    engine::GameObject* ring3D = engine::GameObject::Create("Ring3D", ring->transform());
    auto* zoom = ring->AddComponent<RingZoom>();
    zoom->spriteRenderer = flat;
    // A neon band: all its light is the emission the ring's colour sets.
    auto ringMaterial = engine::Material::Create("Neon", "Ring3D");
    ringMaterial->SetColor(engine::Color::black());
    zoom->ring3D = AddMesh(ring3D, ringMesh, std::move(ringMaterial));
    zoom->ring3D->sortingOrder = kRingSortingOrder;
    controller->ringroom = zoom;

    // Where a tap's burst goes off: the step's fifth child.
    engine::GameObject* burst = engine::GameObject::Create("Burst", step->transform());
    burst->transform()->SetPosition(data.tapPoint);

    // The other skins' models come last, hidden, so that the children above
    // keep their places until a skin is chosen.
    for (std::size_t skin = 1; skin < modelMeshes.size(); ++skin) {
        engine::GameObject* other =
            engine::GameObject::Create("Model" + std::to_string(skin), step->transform());
        controller->listMeshModel.push_back(AddMesh(other, modelMeshes[skin], padMaterial));
        other->SetActive(false);
    }
}

} // namespace

std::unique_ptr<engine::GameObject> BuildLevelTree(const LevelData& level,
                                                   std::shared_ptr<engine::AudioClip> clip) {
    std::unique_ptr<engine::GameObject> root =
        engine::GameObject::CreateDetached(level.name.empty() ? "Level" : level.name);
    engine::Transform* top = root->transform();
    root->AddComponent<DictionaryController>();

    engine::GameObject* music = engine::GameObject::Create("Music", top);
    auto* source = music->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));

    engine::GameObject* steps = engine::GameObject::Create("Steps", top);
    const std::vector<std::shared_ptr<engine::Mesh>> modelMeshes = StepModelMeshes();
    const auto padMaterial = engine::Material::Create("Neon", "Step");
    const auto ringMesh = engine::Mesh::CreateRing(kRingInnerRadius, kRingOuterRadius);
    for (std::size_t i = 0; i < level.steps.size(); ++i) {
        BuildStep(level.steps[i], static_cast<int>(i), steps->transform(), modelMeshes, padMaterial,
                  ringMesh);
    }

    engine::GameObject* tubes = engine::GameObject::Create("Tubes", top);
    const auto tubeMaterial = engine::Material::Create("Neon", "Tube");
    // Caps are small on screen: a coarse sphere reads the same and keeps the
    // frame cheap on software renderers.
    const auto capMesh = engine::Mesh::CreateSphere(kTubeRadius, 10, 6);
    for (std::size_t i = 0; i < level.tubes.size(); ++i) {
        const LevelTube& data = level.tubes[i];
        if (data.points.size() < 2) {
            continue;
        }
        // Body, start cap, end cap: the order the segment's skin expects.
        engine::GameObject* segment =
            engine::GameObject::Create("Tube" + std::to_string(i), tubes->transform());
        segment->AddComponent<LineController>()->rotationCorrect = data.rotationCorrect;
        AddMesh(engine::GameObject::Create("Body", segment->transform()),
                engine::Mesh::CreateTube(data.points, kTubeRadius), tubeMaterial);
        engine::GameObject* startCap = engine::GameObject::Create("StartCap", segment->transform());
        startCap->transform()->SetLocalPosition(data.points.front());
        AddMesh(startCap, capMesh, tubeMaterial);
        engine::GameObject* endCap = engine::GameObject::Create("EndCap", segment->transform());
        endCap->transform()->SetLocalPosition(data.points.back());
        AddMesh(endCap, capMesh, tubeMaterial);
    }

    engine::GameObject* path = engine::GameObject::Create("Path", top);
    auto* line = path->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->enabled = false; // the path guides the ball; it is not drawn
    line->SetPositions(level.line);

    engine::GameObject* ball = engine::GameObject::Create("Ball", top);
    ball->tag = "Ball";
    if (!level.line.empty()) {
        ball->transform()->SetLocalPosition(level.line.front());
    }
    auto* meshBall =
        AddMesh(ball, engine::Mesh::CreateSphere(kBallRadius), engine::Material::Create("Neon", "Ball"));
    auto* body = ball->AddComponent<BallBody>();
    body->gravity = level.gravity;
    engine::GameObject* glow = engine::GameObject::Create("BallLight", ball->transform());
    glow->AddComponent<engine::Light>();
    engine::GameObject* trail = engine::GameObject::Create("Trail", ball->transform());
    trail->AddComponent<engine::TrailRenderer>();

    engine::GameObject* questions = engine::GameObject::Create("Questions", top);
    engine::GameObject* finish = nullptr;
    for (const LevelTrigger& trigger : level.triggers) {
        engine::Transform* parent = trigger.tag == "Question" ? questions->transform() : top;
        engine::GameObject* box = engine::GameObject::Create(trigger.tag, parent);
        box->tag = trigger.tag;
        box->transform()->SetLocalPosition(trigger.position);
        box->transform()->SetLocalScale(trigger.size);
        if (trigger.tag == "Finish" && finish == nullptr) {
            finish = box;
        }
    }

    auto* controller = root->AddComponent<LevelController>();
    controller->typeMode =
        level.typeMode == LevelMode::Light ? LevelController::Mode::Light : LevelController::Mode::Dark;
    controller->audioSource = source;
    controller->ball = ball->transform();
    controller->rgb = body;
    controller->line = line;
    controller->listTimeStep = level.listTimeStep;
    controller->parentTriggerQuestion = questions->transform();
    controller->ofsetMusic = level.ofsetMusic;
    controller->ofsetBall = level.ofsetBall;
    controller->isInHome = level.isInHome;
    controller->idNodeEnd = level.idNodeEnd;
    controller->parentBac = steps->transform();
    controller->meshBall = meshBall;
    controller->triggerWin = finish;
    controller->customLevel = level.customLevel;
    controller->_trail = trail;
    controller->parentSpline = tubes->transform();
    controller->listMatPerfect.push_back(tubeMaterial);
    controller->AddListSplinne();
    return root;
}

engine::Template::Builder LevelTemplateBuilder(std::string resourcePath) {
    return [resourcePath]() -> std::unique_ptr<engine::GameObject> {
        std::optional<LevelData> level = LoadLevelResource(resourcePath);
        if (!level) {
            return nullptr;
        }
        std::shared_ptr<engine::AudioClip> clip;
        if (!level->audioClip.empty()) {
            clip = engine::Resources::Load<engine::AudioClip>(level->audioClip);
            // A play without its song could not be played in time: no level at all.
            if (!clip) {
                engine::Debug::LogError("Level '" + resourcePath + "': its song '" + level->audioClip +
                                        "' cannot be loaded; the level is not built");
                return nullptr;
            }
        }
        return BuildLevelTree(*level, std::move(clip));
    };
}
