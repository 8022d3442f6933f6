/*
 * Sets up a world in which tests can open screens and see what the canvas manager did with them. A
 * test creates a ScreenWorld first, which installs the UI system and resets the shared records,
 * then wraps screen templates in rows and passes them to LoadScreenScene. Screens built from those
 * templates record clicks in a shared list, and the screen classes count how often they are
 * enabled and initialised.
 */
#pragma once

#include "engine/math/color.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/render/camera.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include "toolkit/ui/base_ui.h"
#include "toolkit/ui/canvas_manager.h"
#include "toolkit/ui/singleton_ui.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace screentest {

using namespace Varnel::UIManager;

// Every click on a screen's face, by the screen's object name.
inline std::vector<std::string>& Clicks() {
    // One list serves the whole process, so clicks carry over between tests until a ScreenWorld
    // clears it.
    static std::vector<std::string> clicks;
    return clicks;
}

// A screen that counts what the manager does to it.
class CountingScreen : public BaseUI {
public:
    void OnEnable() override { ++enables; }
    void Init(const UIArgs& args) override {
        BaseUI::Init(args);
        ++inits;
        // Keeps its own copy, so a test can read the arguments after the opening call has ended.
        lastArgs = args;
    }
    int enables = 0;
    int inits = 0;
    UIArgs lastArgs;
};

class SoloScreen : public SingletonUI<SoloScreen> {
public:
    // Static because it counts across instances, unlike the two counters below, which belong to
    // one screen.
    static inline int created = 0;
    void RegisterInstance() override {
        // Counted before the base class acts, so a second instance is noticed whatever the base
        // does with it.
        ++created;
        SingletonUI<SoloScreen>::RegisterInstance();
    }
    void OnEnable() override { ++enables; }
    void Init(const UIArgs& args) override {
        BaseUI::Init(args);
        ++inits;
    }
    int enables = 0;
    int inits = 0;
};

// A screen template: a coloured, clickable rect of the given size at the
// centre of its layer, carrying TScreen of the given layer.
template <class TScreen = CountingScreen>
std::shared_ptr<const engine::Template> ScreenTemplate(const std::string& name, eUIType type,
                                                       engine::Color color = engine::Color::white(),
                                                       engine::Vector2 size = {400, 400}) {
    // The builder runs after this function has returned, so it captures name, type, color and size
    // by value.
    return std::make_shared<const engine::Template>(name, [=] {
        auto root = engine::GameObject::CreateDetached<engine::RectTransform>(name);
        static_cast<engine::RectTransform*>(root->transform())->SetSizeDelta(size);
        root->AddComponent<TScreen>()->uiType = type;
        root->AddComponent<engine::Image>()->color = color;
        root->AddComponent<engine::Button>()->onClick.AddListener([name] { Clicks().push_back(name); });
        return root;
    });
}

struct SceneSetup {
    std::vector<CanvasPrefAssetItem> rows;
    std::vector<eUIName> startMenu;
    bool withMainCamera = false;
};

// Registers and loads a scene whose main canvas carries a CanvasManager with
// that screen list and start list.
inline CanvasManager* LoadScreenScene(const std::string& sceneName, SceneSetup setup) {
    // The callback owns a copy of setup, because the scene registration outlives this call.
    engine::SceneManager::RegisterScene(sceneName, [setup](engine::Scene) {
        if (setup.withMainCamera) {
            engine::GameObject* camera = engine::GameObject::Create("Main Camera");
            camera->tag = "MainCamera";
            camera->AddComponent<engine::Camera>();
        }
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("Canvas");
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>();
        auto* manager = root->AddComponent<CanvasManager>();
        // Each run of the builder makes a new asset object from the rows, so changes to one
        // manager's list do not reach the next load.
        manager->Serializers = std::make_shared<CanvasPrefAssets>(CanvasPrefAssets{setup.rows});
        manager->SetStartMenus(setup.startMenu);
    });
    engine::SceneManager::LoadScene(sceneName);
    // Read after the load, so that it gives the manager the new scene has just created.
    return CanvasManager::Instance();
}

inline CanvasPrefAssetItem Row(eUIName key, eUIType type, std::shared_ptr<const engine::Template> ui) {
    // The text key is derived from the enum key, so the two cannot disagree within a row.
    return CanvasPrefAssetItem{ToString(key), key, type, std::move(ui)};
}

// Names of the objects under a layer root, in draw order, with their activity.
inline std::vector<std::string> LayerContents(CanvasManager* manager, eUIType layer) {
    std::vector<std::string> names;
    // The layer must have a root in DictMenu, as the pointer is used directly.
    engine::Transform* root = manager->DictMenu[layer].Get();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i)->gameObject();
        // An inactive child named Shop is listed as "Shop (hidden)", so one comparison covers
        // order and visibility.
        names.push_back(child->name + (child->activeSelf() ? "" : " (hidden)"));
    }
    return names;
}

struct ScreenWorld {
    ScreenWorld() {
        engine::Screen::SetSize(1080, 1920);
        engine::UISystem::Install();
        Clicks().clear();
        SoloScreen::created = 0;
    }
    // As a member it is constructed before the constructor body runs, so the world exists when the
    // screen size is set and the UI system is installed.
    engine::testing::World world;
};

} // namespace screentest
