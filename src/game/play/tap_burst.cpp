/*
 * Builds the pooled spark effect and animates it from its age alone. The registered builder makes
 * a root with the burst behaviour and a child with the sprite; activation restarts the age, and
 * each update derives scale and opacity from it, so a reused object carries nothing over from its
 * last run.
 */
#include "game/play/tap_burst.h"

#include "engine/objects/game_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"

#include <algorithm>
#include <memory>

namespace {

const engine::Color kSparkColor{1.0f, 0.85f, 0.35f, 1.0f};

std::unique_ptr<engine::GameObject> BuildBurst() {
    auto root = engine::GameObject::CreateDetached("BalloonExplosion");
    // The pool sets the root's scale; the swell plays on the child.
    engine::GameObject* glow = engine::GameObject::Create("Spark", root->transform());
    auto* spark = glow->AddComponent<engine::SpriteRenderer>();
    spark->SetSharedMaterial(engine::Material::Create("Additive", "TapBurst"));
    spark->sprite = engine::Resources::Load<engine::Sprite>("Sprites/UI/spark");
    spark->color = kSparkColor;
    spark->sortingOrder = 5;
    auto* burst = root->AddComponent<TapBurst>();
    // The pool key set here belongs with kTemplatePath, which names the same pool; change them
    // together.
    burst->poolName = Varnel::ObjectPool::ePoolKey::BalloonExplosion;
    return root;
}

} // namespace

void TapBurst::RegisterTemplate() {
    static bool isRegistered = false;
    // The flag alone is not enough: if the template is no longer held by the resources, it is
    // registered again.
    if (!isRegistered || !engine::Resources::HasTemplate(kTemplatePath)) {
        engine::Resources::RegisterTemplate(kTemplatePath, BuildBurst);
        isRegistered = true;
    }
}

void TapBurst::OnActivated() {
    ageSec = 0.0f;
    // Applies the small, bright starting look at once, so a reused spark does not show the faded
    // end of its previous burst.
    Update();
}

void TapBurst::Update() {
    auto* spark = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (spark == nullptr) {
        return;
    }
    ageSec += engine::Time::deltaTime();
    // The clamp holds the end state once the life is over. At 0.25 s t is 0.5, so the scale is 0.4
    // + 0.9 * 0.75 = 1.075 at half opacity; the scale runs from 0.4 to 1.3.
    const float t = std::clamp(ageSec / kLifeSec, 0.0f, 1.0f);
    // Swells quickly, then lingers while it fades.
    const float grow = 0.4f + 0.9f * (1.0f - (1.0f - t) * (1.0f - t));
    spark->transform()->SetLocalScale(engine::Vector3(grow, grow, grow));
    spark->color = engine::Color(kSparkColor.r, kSparkColor.g, kSparkColor.b, kSparkColor.a * (1.0f - t));
}
