#pragma once

#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"
#include "toolkit/ui/base_ui.h"
#include "toolkit/ui/canvas_pref_assets.h"
#include "toolkit/ui/e_ui_name.h"
#include "toolkit/ui/e_ui_type.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class CanvasScaler;
class GameObject;
class Template;
class Transform;
} // namespace engine

namespace Varnel::UIManager {

// Opens and closes the scene's screens by id. It sits on the scene's main
// canvas with one layer root per eUIType under it, creates a screen from its
// template on first use, hides screens instead of destroying them and reuses
// the one hidden last. It keeps no navigation history: screens close
// themselves with Pop and callers open the next one.
//
// An id is registered once its template is known, from the scene's screen
// list (Serializers) or, on first use, from the "CanvasPrefTable" resource.
// The manager only holds handles: the screens are objects of its scene and
// end with it. Main thread only.
class CanvasManager : public SingletonComponent<CanvasManager> {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    // Screen width over height, taken at creation.
    float aspect = 1.0f;
    // Every instance created per id, shown or hidden, in creation order.
    std::map<eUIName, std::vector<engine::Ref<BaseUI>>> ListUI;
    // The hidden instances per id; the one hidden last is at the back.
    std::map<eUIName, std::vector<engine::Ref<BaseUI>>> DictUIDisabled;
    std::map<eUIType, engine::Ref<engine::Transform>> DictMenu;
    engine::Ref<engine::Camera> _cam;
    // The scene's screen list; may be none. Set before the manager is created.
    std::shared_ptr<const CanvasPrefAssets> Serializers;
    std::map<eUIName, std::shared_ptr<const engine::Template>> DictUIPref;
    std::map<eUIName, eUIType> DictUIType;

    const std::vector<eUIName>& StartMenus() const { return startMenu; }
    void SetStartMenus(std::vector<eUIName> value) { startMenu = std::move(value); }

    // Shows a screen of that id on top of its layer, calls its Init(args) and
    // returns it: the one hidden last when there is one, else a new instance.
    // A screen that exists at most once and already lives is brought to the
    // top and given the Init instead of being copied. An id listed nowhere, or
    // whose template cannot be had, logs an error and gives nullptr.
    BaseUI* Push(eUIName identifier, const UIArgs& args = {});
    // Hides that screen and keeps it for reuse. A hidden screen stays as it is.
    void Pop(BaseUI* ui);
    // Calls the virtual Pop of the first showing instance of the id, if any.
    void Pop(eUIName identifier);
    // Calls the virtual Pop of the showing screens of that layer, at most one per id.
    void Pop(eUIType identifier);
    BaseUI* FindEnabling(eUIName identifier);
    bool IsShowing(eUIName identifier);
    bool IsHaveUIShowing(eUIType UIType);
    // Registers the id from "CanvasPrefTable" when it is not registered yet.
    void UpdateUIAsset(eUIName filename);
    void GotoTop(BaseUI* baseUi);
    static void SetFullRect(engine::GameObject* _obj);
    // In the menu scene: a far clip of 20 while a popup shows, 60 otherwise.
    void SetCamerafarClipPlane();
    // Registers the templates of the scene's screen list.
    void UpdateKey();

    void RegisterInstance() override;
    void Start() override;

private:
    // What the manager learns from a template when the id is registered.
    struct TemplateInfo {
        eUIType uiType = eUIType::Menu;
        std::function<BaseUI*()> registeredInstance;
    };

    bool IsRegistered(eUIName identifier) const;
    // Builds the template once, unplaced, to read its screen; false (logged) without one.
    bool Inspect(eUIName identifier, const std::shared_ptr<const engine::Template>& source);
    void AddRegistration(eUIName identifier, std::shared_ptr<const engine::Template> source, eUIType layer);
    static bool IsShowingInstance(const engine::Ref<BaseUI>& ui);
    BaseUI* Show(BaseUI* ui, const UIArgs& args);

    std::vector<eUIName> startMenu;
    std::map<eUIName, TemplateInfo> templateInfo;
};

} // namespace Varnel::UIManager
