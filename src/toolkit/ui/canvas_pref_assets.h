#pragma once

#include "engine/objects/template.h"

#include "toolkit/ui/e_ui_name.h"
#include "toolkit/ui/e_ui_type.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Varnel::UIManager {

// One row of a scene's screen list: the template that an id is created from.
struct CanvasPrefAssetItem {
    std::string _key = "None"; // a label for designers; no code reads it
    eUIName key = eUIName::None;
    eUIType type = eUIType::Menu;
    std::shared_ptr<const engine::Template> ui; // its root carries the screen's BaseUI
};

// The screen list a scene hands its CanvasManager.
struct CanvasPrefAssets {
    std::vector<CanvasPrefAssetItem> uiAsset;
};

struct SettingUI {
    eUIType UIType = eUIType::Menu;
    std::string resourcePath;
};

struct UISerializer {
    std::string key; // the text of an eUIName member
    SettingUI settingUI;
};

// The game-wide screen table, resource "CanvasPrefTable".
struct CanvasPrefTable {
    std::vector<UISerializer> Serializers;

    // Loads and parses the resource on each call (it is not kept). A missing
    // or unreadable file gives nullopt (logged); a malformed row is logged and
    // skipped.
    static std::optional<CanvasPrefTable> Load();
};

} // namespace Varnel::UIManager
