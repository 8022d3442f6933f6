/*
 * Builds the start-up screen in code: a canvas, the loading screen filling it, and under that the
 * logo, the bar and the texts. The references LoadingPopup drives are set here, as each child is
 * made. The object that runs the start-up sequence is created last, when the bar it waits for
 * already exists.
 */
#include "game/startup/splash_scene.h"

#include "engine/objects/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/ui_kit.h"
#include "game/startup/loading_popup.h"
#include "game/startup/splash_scene_manager.h"

namespace SplashScene {

using engine::Color;
using engine::RectTransform;
using namespace UiKit;

void Build() {
    engine::GameObject* canvas = engine::GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();

    RectTransform* root = MakeFullRect("LoadingPopup", canvas->transform());
    AddImage(root, "", Color::FromBytes(8, 4, 24), true);
    auto* loading = root->gameObject()->AddComponent<LoadingPopup>();
    loading->uiType = Varnel::UIManager::eUIType::Menu;

    RectTransform* logo = MakeRect("Logo", root, kCentre, {0, 260}, {760, 760});
    AddImage(logo, "Sprites/UI/logo", Color::white())->preserveAspect = true;
    // Only the logo's object is handed over. The pos1 to pos3 and ball references are not set in
    // this scene.
    loading->logoSke = logo->gameObject();

    RectTransform* back = MakeRect("BarBack", root, kBottom, {0, 420}, {820, 64});
    AddImage(back, "Sprites/UI/bar_back", Color::white());
    RectTransform* fill = MakeFullRect("BarFill", back);
    engine::Image* bar = AddImage(fill, "Sprites/UI/bar_fill", kNeonCyan);
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
    // The bar starts empty to agree with the "0%" text below. With a horizontal fill from the
    // left, 0.5 would show the left half.
    bar->SetFillAmount(0.0f);
    loading->progress = bar;
    loading->textProgress =
        AddText(MakeRect("Percent", root, kBottom, {0, 320}, {400, 90}), "0%", 54, Color::white());
    AddText(MakeRect("Loading", root, kBottom, {0, 520}, {700, 80}), "LOADING", 44, kSoftWhite);

    engine::GameObject::Create("SplashSceneManager")->AddComponent<SplashSceneManager>();
}

} // namespace SplashScene
