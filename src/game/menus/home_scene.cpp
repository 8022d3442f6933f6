/*
 * Creates the objects of the home scene in code: an orthographic camera, a backdrop scaled to
 * cover its view, a ball with a row of tubes, and the canvas whose manager is told to start with
 * the home menu. The camera must be placed before the backdrop, which copies its x and y.
 * PrefetchArt names its pictures through the same constants and the same TubeArt function as the
 * builders, so a changed path reaches both.
 */
#include "game/menus/home_scene.h"

#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/image_resources.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/screen.h"

#include "game/hud/hud_art.h"
#include "game/menus/add_item_effect_manager.h"
#include "game/menus/loop_bounce.h"
#include "game/menus/menu_templates.h"
#include "toolkit/ui/canvas_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace HomeScene {

namespace {

using engine::GameObject;
using engine::Vector3;

// Serves both as the camera's orthographic size and in the backdrop's scale, so the picture keeps
// covering the view if this changes. The view is 10 world units high.
constexpr float kViewHalfHeight = 5.0f;
// Where the row of tubes lies, in world units from the screen's centre.
constexpr float kTubesY = -0.45f;
constexpr float kTubesHalfWidth = 2.2f;
constexpr float kTubeScale = 0.3f;
constexpr float kBallScale = 0.22f;

const std::string kBackdropArt = "Sprites/Backgrounds/bgr0";
const std::string kBallArt = "Sprites/Balls/ball1";

// Goes round six pictures: tube 0 gives tube1, tube 5 gives tube6, and tube 6 starts again at
// tube1. The index must not be negative.
std::string TubeArt(int tube) {
    return "Sprites/Tubes/tube" + std::to_string(1 + tube % 6);
}

engine::SpriteRenderer* AddSprite(GameObject* object, const std::string& path) {
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = HudArt::Load(path);
    return renderer;
}

void BuildBackdrop(engine::Transform* camera) {
    GameObject* background = GameObject::Create("Background");
    engine::SpriteRenderer* picture = AddSprite(background, kBackdropArt);
    // The camera stands at z -10, so the backdrop at 10 lies behind the tubes at 1 and the ball at
    // 0.
    background->transform()->SetPosition({camera->position().x, camera->position().y, 10.0f});
    if (picture->sprite) {
        const engine::Vector2 size = picture->sprite->worldSize();
        const float aspect =
            static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
        // Takes the larger of the two ratios, so that the picture covers the view and the excess
        // is cut off. On a screen half as wide as it is high the view is 5 by 10; a 5 by 8 picture
        // needs 10 / 8 = 1.25 for the height and 1 for the width, so it is scaled by 1.25.
        const float scale =
            std::max(2.0f * kViewHalfHeight / size.y, 2.0f * kViewHalfHeight * aspect / size.x);
        background->transform()->SetLocalScale({scale, scale, 1.0f});
    }
}

void BuildBounce() {
    GameObject* rig = GameObject::Create("LoopBounce");
    auto* bounce = rig->AddComponent<LoopBounce>();
    for (int i = 0; i < LoopBounce::kTubesUsed; ++i) {
        GameObject* tube = GameObject::Create("Tube" + std::to_string(i), rig->transform());
        // Runs from 0 at the first tube to 1 at the last, which puts x between -2.2 and 2.2. It
        // also takes the sine below through one full turn, so both ends of the row sit at the same
        // height. The division needs kTubesUsed to be at least 2.
        const float share = static_cast<float>(i) / static_cast<float>(LoopBounce::kTubesUsed - 1);
        const float x = -kTubesHalfWidth + 2.0f * kTubesHalfWidth * share;
        // A gentle wave, so each hop has its own height to land on.
        const float y = kTubesY + 0.22f * std::sin(share * 6.2831853f);
        tube->transform()->SetPosition({x, y, 1.0f});
        tube->transform()->SetLocalScale({kTubeScale, kTubeScale, 1.0f});
        tube->transform()->SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
        // The list is filled from left to right, in the order the tubes stand.
        bounce->listTubeInHome.emplace_back(AddSprite(tube, TubeArt(i)));
    }
    GameObject* ball = GameObject::Create("BallInHome", rig->transform());
    AddSprite(ball, kBallArt);
    // Starts 0.45 to the left of the first tube, at x = -2.65, and kLandingRise above the row's
    // base line.
    ball->transform()->SetPosition({-kTubesHalfWidth - 0.45f, kTubesY + LoopBounce::kLandingRise, 0.0f});
    ball->transform()->SetLocalScale({kBallScale, kBallScale, 1.0f});
    bounce->ballInHome = ball->transform();
    bounce->listHeightStep = {1.2f, 0.8f, 1.5f, 0.9f, 1.1f, 0.7f};
}

} // namespace

// Adds one path per tube, so a path occurs more than once if kTubesUsed is above six.
void PrefetchArt() {
    std::vector<std::string> paths{kBackdropArt, kBallArt};
    for (int i = 0; i < LoopBounce::kTubesUsed; ++i)
        paths.push_back(TubeArt(i));
    engine::PrefetchImages(paths);
    MenuTemplates::PrefetchHomeMenuArt();
}

void Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kViewHalfHeight;
    // Has to come before BuildBackdrop, which reads this position to centre the picture.
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    BuildBackdrop(cameraObject->transform());
    BuildBounce();

    GameObject* canvas = GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    auto* manager = canvas->AddComponent<Varnel::UIManager::CanvasManager>();
    manager->SetStartMenus({Varnel::UIManager::eUIName::HomeMenu});
    canvas->AddComponent<AddItemEffectManager>();
    MenuTemplates::AddToasts(canvas->transform());
}

} // namespace HomeScene
