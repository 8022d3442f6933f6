/*
 * Builds small scenes by hand and checks four level pieces without playing a level: the model a
 * step shows, a ring's shrink and colour, an object that dips under the ball, and a tube's skin. A
 * test makes its World first, adds objects and components, fills in the references between them,
 * then calls the piece or advances the world and reads the outcome off the scene. Game time comes
 * from StepSeconds or Step, so nothing moves between two checks without such a call. Where a
 * logged message is expected, AllowError names it before the call concerned.
 */
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include "game/config/game_config.h"
#include "game/play/line_controller.h"
#include "game/play/ring_zoom.h"
#include "game/play/step_controller.h"
#include "game/play/tap_object_controller.h"
#include "toolkit/general/utility.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StepController, SetUp1ShowsTheSelectedModelFirstAndRefusesAMissingOne) {
    engine::testing::World world;
    engine::GameObject* step = engine::GameObject::Create("Step");
    auto* controller = step->AddComponent<StepController>();
    // The ring is created before the models and so takes child index 0. The later check that
    // ModelB is child 0 therefore proves that SetUp1 moved the model ahead of it.
    engine::GameObject::Create("Ring", step->transform());
    for (const char* name : {"ModelA", "ModelB", "ModelC"}) {
        engine::GameObject* model = engine::GameObject::Create(name, step->transform());
        controller->listMeshModel.emplace_back(model->AddComponent<engine::MeshRenderer>());
    }
    const auto material = engine::Material::Create("Neon", "Chosen");

    controller->SetUp1(1, material);
    EXPECT_EQ(controller->meshModel.Get(), controller->listMeshModel[1].Get());
    EXPECT_EQ(step->transform()->GetChild(0)->name(), "ModelB");
    EXPECT_EQ(controller->meshModel->sharedMaterial(), material);
    // Counting the active models catches both a second model left showing and none showing at all.
    int shown = 0;
    for (const auto& model : controller->listMeshModel) {
        shown += model->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);

    // Index 3 is one past the last of the three models. The refused call also brings a different
    // material, so a half-applied change would show in the checks below.
    world.AllowError("no step model 3");
    controller->SetUp1(3, engine::Material::Create("Neon", "Other"));
    EXPECT_EQ(controller->meshModel.Get(), controller->listMeshModel[1].Get());
    EXPECT_EQ(controller->meshModel->sharedMaterial(), material);
    EXPECT_TRUE(controller->meshModel->gameObject()->activeSelf());
}

TEST(RingZoom, TurnsGreenForTheLastFifthOnGameTimeOnly) {
    engine::testing::World world;
    engine::GameObject* ringObject = engine::GameObject::Create("Ring");
    // The object stays inactive until both renderers are assigned, so the ring starts running with
    // its references in place.
    ringObject->SetActive(false);
    auto* ring = ringObject->AddComponent<RingZoom>();
    ring->spriteRenderer = ringObject->AddComponent<engine::SpriteRenderer>();
    ring->ring3D =
        engine::GameObject::Create("Ring3D", ringObject->transform())->AddComponent<engine::MeshRenderer>();

    // Shown while the game is stopped: it stays pink however long.
    engine::Time::SetTimeScale(0.0f);
    ringObject->SetActive(true);
    // Two seconds is longer than the whole shrink takes at normal speed, so a ring driven by real
    // time would have turned green by now.
    world.StepSeconds(2.0);
    EXPECT_EQ(ring->color(), RingZoom::PinkColor());
    EXPECT_NEAR(ringObject->transform()->localScale().x, 0.25f, 1e-5f);

    engine::Time::SetTimeScale(1.0f);
    // The stopped seconds count for nothing. Game time is 0.75 s here and 0.85 s after the next
    // step, one sample on each side of the change at 0.8 s.
    world.StepSeconds(0.75);
    EXPECT_EQ(ring->color(), RingZoom::PinkColor());
    world.StepSeconds(0.1);
    EXPECT_EQ(ring->color(), engine::Color::green());
    // The glow is green with its channels multiplied by 1000, alpha included.
    EXPECT_EQ(ring->ring3D->material()->GetColor(RingZoom::EmissionColor), engine::Color(0, 1000, 0, 1000));
    // At 1.15 s the shrink is over and the scale has to rest at 0.1. Going on at 0.15 per second
    // from 0.25, it would be near 0.08.
    world.StepSeconds(0.3);
    EXPECT_NEAR(ringObject->transform()->localScale().x, 0.1f, 1e-4f);
    world.ExpectNoErrors();
}

TEST(TapObjectController, DipsOnceWhenTheBallPassesThrough) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    engine::GameObject* step = engine::GameObject::Create("Step");
    engine::GameObject* object = engine::GameObject::Create("TapObject", step->transform());
    object->transform()->SetPosition(engine::Vector3(0.0f, 1.0f, 0.0f));
    auto* box = object->AddComponent<engine::BoxCollider>();
    // As a trigger the box reports the ball's entry without blocking it.
    box->isTrigger = true;
    auto* tap = object->AddComponent<TapObjectController>();

    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->tag = "Ball";
    ball->transform()->SetPosition(engine::Vector3(5.0f, 1.0f, 0.0f));
    auto* body = ball->AddComponent<engine::Rigidbody>();
    // A kinematic body is not pulled down by gravity, so the ball is exactly where SetPosition
    // puts it.
    body->isKinematic = true;
    ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    // These steps run with the ball 5 units away, so the move that follows is a real entry and not
    // an overlap from the start.
    world.Step(2, 0.02);

    ball->transform()->SetPosition(engine::Vector3(0.0f, 1.0f, 0.0f));
    world.Step(1, 0.02);
    // A single step is enough for the full dip of 0.15, from 1.0 to 0.85. The collider and the
    // component are already off at the bottom, yet the object still has to rise to 1.0 within the
    // next 0.1 s.
    EXPECT_NEAR(object->transform()->position().y, 0.85f, 1e-4f);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(tap->enabled());
    world.Step(5, 0.02);
    EXPECT_NEAR(object->transform()->position().y, 1.0f, 1e-4f);

    // Through it again: it stays put.
    ball->transform()->SetPosition(engine::Vector3(5.0f, 1.0f, 0.0f));
    world.Step(2, 0.02);
    ball->transform()->SetPosition(engine::Vector3(0.0f, 1.0f, 0.0f));
    // The first pass showed its dip after one step, so a height of 1.0 at the same moment means
    // that no second dip began.
    world.Step(1, 0.02);
    EXPECT_NEAR(object->transform()->position().y, 1.0f, 1e-4f);
    world.ExpectNoErrors();
}

TEST(LineController, SkinsTheCapsAndTheBodysGlowFromTheTubeTable) {
    engine::testing::World world;
    engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
    // The table is reached through a static accessor once a GameConfig exists. The assertion ends
    // the test before the next line would dereference a null table.
    ASSERT_NE(LineController::_skinData(), nullptr);
    const auto& skin = LineController::_skinData()->skinData.at(1);

    engine::GameObject* segment = engine::GameObject::Create("Tube");
    auto* line = segment->AddComponent<LineController>();
    std::vector<engine::MeshRenderer*> parts;
    // The creation order fixes the child order: body at 0, caps at 1 and 2. Each part gets a mesh
    // filter, which is where a cap's new mesh is checked.
    for (const char* name : {"Body", "StartCap", "EndCap"}) {
        engine::GameObject* part = engine::GameObject::Create(name, segment->transform());
        part->AddComponent<engine::MeshFilter>();
        parts.push_back(part->AddComponent<engine::MeshRenderer>());
    }
    world.AllowError("Set Skin ống");
    line->SetSplineSkinID(1);
    // The body only takes the skin's colour as its glow, multiplied by 1000, while the caps must
    // hold the very material and mesh objects of the table's row.
    EXPECT_EQ(parts[0]->material()->GetColor(engine::Material::kEmission_Color), skin.skinColor * 1000.0f);
    for (engine::MeshRenderer* cap : {parts[1], parts[2]}) {
        EXPECT_EQ(cap->sharedMaterial(), skin.skinMaterial.Get());
        EXPECT_EQ(cap->GetComponent<engine::MeshFilter>()->sharedMesh, skin.skinMesh.Get());
    }

    world.AllowError("no tube skin 99");
    // The caps still wear skin 1 here, so an unknown ID must leave that material in place rather
    // than clear it.
    const auto before = parts[1]->sharedMaterial();
    line->SetSplineSkinID(99);
    EXPECT_EQ(parts[1]->sharedMaterial(), before);

    // A segment copied by reflection keeps its authored rotation.
    line->rotationCorrect = 90;
    const LineController* copy = Varnel::Utility::CopyComponent(*line, *engine::GameObject::Create("Copy"));
    EXPECT_EQ(copy->rotationCorrect, 90);
    world.ExpectNoErrors();
}

} // namespace
