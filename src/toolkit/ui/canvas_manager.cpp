/*
 * Tracks each screen id through its template, its layer, the instances created and the hidden
 * ones. Push registers the id if needed, then tries the hidden instance on top, a live single
 * instance and finally a new copy under the layer root; each successful path ends in Show. Pop
 * deactivates a screen and puts it on the hidden list that Push takes from. RegisterInstance has
 * to run before any Push, since it makes the layer roots. Screens are held by handles that can go
 * null, so they are checked again after calls that run screen code.
 */
#include "toolkit/ui/canvas_manager.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/screen.h"

#include "toolkit/audio/audio_manager.h"
#include "toolkit/ui/menu_music.h"

namespace Varnel::UIManager {

namespace {

constexpr const char* kMenuSceneName = "Home";
constexpr const char* kMenuMusicName = "BGUI";
constexpr float kFarClipWithPopup = 20.0f;
constexpr float kFarClipWithoutPopup = 60.0f;

} // namespace

void CanvasManager::RegisterInstance() {
    SingletonComponent<CanvasManager>::RegisterInstance();
    // The base step may have scheduled this object for destruction; it then gets no layer roots or
    // lists.
    if (gameObject()->IsDestroyScheduled())
        return;
    canvas = GetComponent<engine::Canvas>();
    canvasScaler = GetComponent<engine::CanvasScaler>();

    UpdateKey();
    aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (Serializers) {
        for (const CanvasPrefAssetItem& row : Serializers->uiAsset) {
            // Both lists must exist, even empty, for IsRegistered to accept the id. A repeated key
            // keeps the list it already has.
            DictUIDisabled.try_emplace(row.key);
            ListUI.try_emplace(row.key);
        }
    }
    for (eUIType type : kAllUITypes) {
        engine::GameObject* root =
            engine::GameObject::Create<engine::RectTransform>(ToString(type), transform());
        // The root takes the canvas's position, unit scale and full stretch, so screens under it
        // lay out against the whole canvas area.
        root->transform()->SetPosition(transform()->position());
        root->transform()->SetLocalScale(engine::Vector3::one());
        SetFullRect(root);
        DictMenu[type] = root->transform();
    }
}

void CanvasManager::Start() {
    const bool isMenuScene = engine::SceneManager::GetActiveScene().name() == kMenuSceneName;
    // MenuMusic takes precedence; the audio manager is used only when there is none, and only
    // after checking that its instance is valid.
    if (MenuMusic* music = MenuMusic::Get()) {
        if (isMenuScene)
            music->PlayMusic(kMenuMusicName, true, -1);
        else
            music->StopMusic();
    } else if (Varnel::Audio::AudioManager::IsInstanceValid()) {
        Varnel::Audio::AudioManager* audio = Varnel::Audio::AudioManager::Instance();
        if (isMenuScene)
            audio->PlayMusic(Varnel::Audio::eMusicName::BGUI, true, -1);
        else
            audio->StopMusic();
    }
    // The camera is stored before the start screens are pushed, so an Init that calls
    // SetCamerafarClipPlane can already use it.
    _cam = engine::Camera::main();
    for (eUIName id : startMenu)
        if (id != eUIName::None)
            Push(id);
}

void CanvasManager::UpdateKey() {
    // This also forgets templates that came from CanvasPrefTable; UpdateUIAsset loads them again
    // on the next use of the id. Instance lists are untouched.
    DictUIPref.clear();
    if (!Serializers)
        return;
    for (const CanvasPrefAssetItem& row : Serializers->uiAsset) {
        // The first row of a key wins: a second row with the same key changes neither template nor
        // layer.
        if (DictUIPref.contains(row.key))
            continue;
        DictUIPref[row.key] = row.ui;
        DictUIType[row.key] = row.type;
    }
}

bool CanvasManager::IsRegistered(eUIName identifier) const {
    // All four maps are checked because Push then indexes them with operator[], which would
    // otherwise insert defaults, such as a null template or the Menu layer.
    return DictUIPref.contains(identifier) && DictUIType.contains(identifier) &&
           DictUIDisabled.contains(identifier) && ListUI.contains(identifier);
}

void CanvasManager::AddRegistration(eUIName identifier, std::shared_ptr<const engine::Template> source,
                                    eUIType layer) {
    DictUIPref[identifier] = std::move(source);
    DictUIType[identifier] = layer;
    // An id registered again keeps its instances, since try_emplace leaves existing lists alone.
    DictUIDisabled.try_emplace(identifier);
    ListUI.try_emplace(identifier);
}

void CanvasManager::UpdateUIAsset(eUIName filename) {
    // A registered id returns here without touching the resource. Any other id loads and parses
    // the table again on each call until it is registered.
    if (DictUIPref.contains(filename))
        return;
    std::optional<CanvasPrefTable> table = CanvasPrefTable::Load();
    if (!table)
        return;
    const std::string key = ToString(filename);
    for (const UISerializer& row : table->Serializers) {
        if (row.key != key)
            continue;
        // Resources logs a path that holds no template.
        std::shared_ptr<const engine::Template> source =
            engine::Resources::LoadTemplate(row.settingUI.resourcePath);
        // The first row with the key ends the search even if its template fails to load; the id
        // then stays unregistered and a later call tries again.
        if (source)
            AddRegistration(filename, std::move(source), row.settingUI.UIType);
        return;
    }
}

bool CanvasManager::Inspect(eUIName identifier, const std::shared_ptr<const engine::Template>& source) {
    // Only success is remembered, so a template without a BaseUI is built and reported again on
    // the next Push.
    if (templateInfo.contains(identifier))
        return true;
    // An unplaced tree runs no lifecycle step, so reading it has no effect on the game.
    std::unique_ptr<engine::GameObject> probe = source ? source->Build() : nullptr;
    const BaseUI* ui = probe ? probe->GetComponent<BaseUI>() : nullptr;
    if (ui == nullptr) {
        if (probe)
            engine::Debug::LogError("CanvasManager: template '" + source->name() + "' of screen '" +
                                    ToString(identifier) + "' has no BaseUI on its root; nothing shown");
        return false;
    }
    // The probe is destroyed on return, so its layer type and instance lookup are stored here for
    // later pushes.
    templateInfo[identifier] = TemplateInfo{ui->uiType, ui->RegisteredInstanceProbe()};
    return true;
}

bool CanvasManager::IsShowingInstance(const engine::Ref<BaseUI>& ui) {
    const BaseUI* live = ui.Get();
    // Only the screen's own active flag counts, so a screen under an inactive parent is still
    // showing.
    return live != nullptr && live->gameObject()->activeSelf();
}

BaseUI* CanvasManager::Show(BaseUI* ui, const UIArgs& args) {
    engine::Ref<BaseUI> handle(ui);
    GotoTop(ui);
    ui->Init(args);
    // Init may have destroyed or replaced the screen.
    return handle.Get();
}

BaseUI* CanvasManager::Push(eUIName identifier, const UIArgs& args) {
    UpdateUIAsset(identifier);
    if (!IsRegistered(identifier)) {
        engine::Debug::LogError(
            "CanvasManager: screen '" + ToString(identifier) +
            "' is not registered (no row in the scene's screen list or CanvasPrefTable, or no "
            "template at its path); nothing shown");
        return nullptr;
    }

    std::vector<engine::Ref<BaseUI>>& hidden = DictUIDisabled[identifier];
    if (!hidden.empty()) {
        // The entry is removed before activation, so a Push of the same id made from an enable
        // step cannot take this instance again. A dead handle is dropped and the call goes on to
        // the steps below.
        engine::Ref<BaseUI> top = hidden.back();
        hidden.pop_back();
        if (BaseUI* ui = top.Get()) {
            ui->gameObject()->SetActive(true);
            // Activation runs the screen's enable steps, which may destroy it; the handle tells
            // before Show uses the raw pointer.
            if (!top)
                return nullptr;
            return Show(ui, args);
        }
    }

    const std::shared_ptr<const engine::Template>& source = DictUIPref[identifier];
    if (!Inspect(identifier, source)) {
        engine::Debug::LogError("CanvasManager: screen '" + ToString(identifier) +
                                "' has no usable template; nothing shown");
        return nullptr;
    }
    const TemplateInfo& info = templateInfo[identifier];
    // A screen that exists at most once is shown again rather than copied: a
    // copy would run its creation and enable steps only to destroy itself.
    if (info.registeredInstance) {
        // An instance already scheduled for destruction is passed over, and a new copy is made
        // instead.
        if (BaseUI* live = info.registeredInstance(); live != nullptr && !live->IsDestroyScheduled()) {
            engine::Ref<BaseUI> handle(live);
            if (!live->gameObject()->activeSelf())
                live->gameObject()->SetActive(true);
            if (!handle)
                return nullptr;
            return Show(live, args);
        }
    }

    engine::Transform* layerRoot = DictMenu[DictUIType[identifier]].Get();
    engine::GameObject* copy = engine::Object::Instantiate(source, layerRoot);
    BaseUI* ui = copy ? copy->GetComponent<BaseUI>() : nullptr;
    if (ui == nullptr) {
        engine::Debug::LogError("CanvasManager: screen '" + ToString(identifier) +
                                "' could not be created; nothing shown");
        return nullptr;
    }
    // Listing and naming come before Show, so Init can already find this screen by id, and a Pop
    // from inside Init files it under the right hidden list.
    ListUI[identifier].push_back(ui);
    ui->uiName = identifier;
    // The type comes from the template's BaseUI, while the parent root comes from the registered
    // layer. Pop and IsHaveUIShowing by type go by this field, not by the parent.
    ui->uiType = info.uiType;
    return Show(ui, args);
}

void CanvasManager::Pop(BaseUI* ui) {
    // A second Pop of a hidden screen stops here, so it is not put on the hidden list twice.
    if (ui == nullptr || !ui->gameObject()->activeSelf())
        return;
    ui->gameObject()->SetActive(false);
    // A screen listed nowhere (placed by hand) is only hidden: there is no stack to keep it on.
    auto hidden = DictUIDisabled.find(ui->uiName);
    if (hidden != DictUIDisabled.end())
        hidden->second.push_back(ui);
}

void CanvasManager::Pop(eUIName identifier) {
    if (BaseUI* ui = FindEnabling(identifier))
        ui->Pop();
}

void CanvasManager::Pop(eUIType identifier) {
    // Snapshot: a screen's Pop may push others.
    std::vector<engine::Ref<BaseUI>> toPop;
    for (const auto& [id, instances] : ListUI) {
        if (!IsRegistered(id))
            continue;
        for (const engine::Ref<BaseUI>& ui : instances) {
            if (IsShowingInstance(ui) && ui->uiType == identifier) {
                toPop.push_back(ui);
                break;
            }
        }
    }
    for (const engine::Ref<BaseUI>& ui : toPop)
        if (BaseUI* live = ui.Get())
            live->Pop();
}

BaseUI* CanvasManager::FindEnabling(eUIName identifier) {
    // Even a query can register the id and load its template; a newly registered id has an empty
    // list and gives nullptr.
    UpdateUIAsset(identifier);
    auto list = ListUI.find(identifier);
    if (list == ListUI.end())
        return nullptr;
    // Instances are in creation order, so the oldest one showing is returned.
    for (const engine::Ref<BaseUI>& ui : list->second)
        if (IsShowingInstance(ui) && ui->uiName == identifier)
            return ui.Get();
    return nullptr;
}

bool CanvasManager::IsShowing(eUIName identifier) {
    return FindEnabling(identifier) != nullptr;
}

bool CanvasManager::IsHaveUIShowing(eUIType UIType) {
    for (const auto& [id, instances] : ListUI) {
        if (!IsRegistered(id))
            continue;
        for (const engine::Ref<BaseUI>& ui : instances)
            if (IsShowingInstance(ui) && ui->uiType == UIType)
                return true;
    }
    return false;
}

void CanvasManager::GotoTop(BaseUI* baseUi) {
    if (baseUi == nullptr)
        return;
    engine::Transform* self = baseUi->transform();
    // Later siblings draw over earlier ones, so with four children the screen moves to index 3. A
    // screen without a parent stays put.
    if (engine::Transform* parent = self->parent())
        self->SetSiblingIndex(parent->childCount() - 1);
}

void CanvasManager::SetFullRect(engine::GameObject* _obj) {
    auto* rect = _obj ? dynamic_cast<engine::RectTransform*>(_obj->transform()) : nullptr;
    if (rect == nullptr)
        return;
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    // With the anchors at the parent's corners, zero offsets make the rect equal to the parent's;
    // they are set last, after the anchors they are measured from.
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

void CanvasManager::SetCamerafarClipPlane() {
    if (engine::SceneManager::GetActiveScene().name() != kMenuSceneName)
        return;
    auto root = DictMenu.find(eUIType::Popup);
    if (root == DictMenu.end() || !root->second)
        return;
    engine::Camera* cam = _cam.Get();
    if (cam == nullptr)
        return;
    engine::Transform* popups = root->second.Get();
    for (int i = 0; i < popups->childCount(); ++i) {
        // The first active popup sets 20 and ends the search, replacing the 60 written for
        // inactive children before it: hidden then shown gives 60, then 20.
        if (popups->GetChild(i)->gameObject()->activeInHierarchy()) {
            cam->farClipPlane = kFarClipWithPopup;
            return;
        }
        cam->farClipPlane = kFarClipWithoutPopup;
    }
}

} // namespace Varnel::UIManager
