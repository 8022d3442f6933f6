/*
 * Reads the live UI tree and turns it into screen names, object paths, rects and one JSON
 * document. A function registered from outside supplies the layers and screens; without it those
 * lists are empty, while the canvas part of the dump still works. Dump updates the canvases, lists
 * the screens, then walks each root canvas depth first, passing every listed object's rect from
 * screen pixels to the reference canvas. ToScreen goes the opposite way, for points given in
 * reference units.
 */
#include "engine/driver/ui_dump.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/driver/input_script.h"
#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/screen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

// Built on first use, so it can be set at any point of start-up. An empty function means that no
// source is registered.
UiScreenSource& Source() {
    static UiScreenSource source;
    return source;
}

// Tenths of a unit: enough to tell rects apart, and the same on every run.
double Rounded(float value) {
    // 12.27 becomes 122.7, then 123, then 12.3. The division is done in double, so the JSON shows
    // 12.3 and not the long tail of a widened float.
    return std::round(static_cast<double>(value) * 10.0) / 10.0;
}

nlohmann::ordered_json RectJson(const Rect& rect) {
    return {{"x", Rounded(rect.x)},
            {"y", Rounded(rect.y)},
            {"width", Rounded(rect.width)},
            {"height", Rounded(rect.height)}};
}

// Accepts null so that a GetComponent result can be passed straight in.
bool IsEnabled(const Behaviour* behaviour) {
    return behaviour != nullptr && behaviour->enabled();
}

// The label a button shows: the first active text at or under it.
const Text* LabelOf(const GameObject& object) {
    if (const Text* own = object.GetComponent<Text>(); IsEnabled(own)) {
        return own;
    }
    for (const Text* text : object.GetComponentsInChildren<Text>()) {
        if (IsEnabled(text)) {
            return text;
        }
    }
    return nullptr;
}

// Adds entries parent first, then children in sibling order. An inactive object ends its branch:
// nothing below it is visited.
void DumpObjects(const GameObject& object, nlohmann::ordered_json& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const Button* button = object.GetComponent<Button>();
    const Text* text = object.GetComponent<Text>();
    const Image* image = object.GetComponent<Image>();
    // One entry per object, with button before text before image: a button that also has an image
    // is listed once, as a button. An object with none of these gets no entry, but its children
    // are still visited.
    const char* kind = IsEnabled(button)  ? "button"
                       : IsEnabled(text)  ? "text"
                       : IsEnabled(image) ? "image"
                                          : nullptr;
    if (kind) {
        nlohmann::ordered_json entry;
        entry["path"] = UiInspector::PathOf(object);
        entry["kind"] = kind;
        // A button borrows the text found under it. That text's own object, if active, is listed
        // again as "text" when the walk reaches it.
        const Text* label = IsEnabled(button) ? LabelOf(object) : IsEnabled(text) ? text : nullptr;
        entry["text"] = label ? nlohmann::ordered_json(label->text) : nlohmann::ordered_json(nullptr);
        entry["interactable"] = IsEnabled(button) && button->IsInteractable();
        entry["rect"] = RectJson(UiInspector::ToReference(UiInspector::ScreenRectOf(object)));
        out.push_back(std::move(entry));
    }
    for (int i = 0; i < object.childCount(); ++i) {
        if (const GameObject* child = object.GetChildObject(i)) {
            DumpObjects(*child, out);
        }
    }
}

// The root counts as under itself, so a layer placed directly on a canvas object belongs to that
// canvas.
bool IsUnder(const GameObject* object, const GameObject* root) {
    for (; object; object = object->parentObject()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

} // namespace

void UiInspector::SetScreenSource(UiScreenSource source) {
    Source() = std::move(source);
}

// Calls the source afresh each time; nothing is cached, so two calls can differ.
std::vector<UiScreenLayer> UiInspector::ScreenLayers() {
    const UiScreenSource& source = Source();
    return source ? source() : std::vector<UiScreenLayer>{};
}

std::vector<std::string> UiInspector::ShowingScreens() {
    std::vector<std::string> names;
    for (const UiScreenLayer& layer : ScreenLayers()) {
        for (const UiScreen& screen : layer.screens) {
            names.push_back(screen.name);
        }
    }
    return names;
}

// Climbs from the object to its root, then joins the names in reverse.
std::string UiInspector::PathOf(const GameObject& object) {
    std::vector<std::string> parts;
    for (const GameObject* at = &object; at; at = at->parentObject()) {
        std::string part = at->name;
        if (const GameObject* parent = at->parentObject()) {
            // Counts siblings of the same name in child order. With children Item, Icon, Item,
            // Item the last is "Item[2]" and Icon stays "Icon". A lone "Item" turns into "Item[0]"
            // once a second one is added, so stored paths depend on the siblings.
            int place = 0;
            int shared = 0;
            for (int i = 0; i < parent->childCount(); ++i) {
                const GameObject* sibling = parent->GetChildObject(i);
                if (sibling && sibling->name == at->name) {
                    if (sibling == at) {
                        place = shared;
                    }
                    ++shared;
                }
            }
            if (shared > 1) {
                part += "[" + std::to_string(place) + "]";
            }
        }
        parts.push_back(std::move(part));
    }
    std::string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        path += (path.empty() ? "" : "/") + *part;
    }
    return path;
}

// Flips y by measuring from the rect's upper edge: on a screen 1000 high, a rect from y 100 to 300
// has its top at 700 before scaling. The axes scale separately, and abs keeps the size positive
// for a rect with negative extents.
Rect UiInspector::ToReference(const Rect& screenRect) {
    const float sx = kReferenceWidth / static_cast<float>(Screen::width());
    const float sy = kReferenceHeight / static_cast<float>(Screen::height());
    const float top = static_cast<float>(Screen::height()) - screenRect.yMax();
    return Rect(screenRect.xMin() * sx, top * sy, std::abs(screenRect.width) * sx,
                std::abs(screenRect.height) * sy);
}

// Reference y 0 lands at the screen's full height and the reference bottom at 0. Half the
// reference width is half the screen width, whatever the aspect ratio.
Vector2 UiInspector::ToScreen(Vector2 referencePoint) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return Vector2(referencePoint.x / kReferenceWidth * w, h - referencePoint.y / kReferenceHeight * h);
}

Rect UiInspector::ScreenRectOf(const GameObject& object) {
    const auto* rect = dynamic_cast<const RectTransform*>(object.transform());
    return rect ? rect->WorldBounds() : Rect();
}

nlohmann::ordered_json UiInspector::Dump() {
    // Without this, rects could be read from a layout that is not yet up to date.
    Canvas::ForceUpdateCanvases();
    // Read once and used for both sections, so the screen list and the canvases' layers agree.
    const std::vector<UiScreenLayer> layers = ScreenLayers();

    nlohmann::ordered_json dump;
    dump["screen"] = {{"width", Screen::width()}, {"height", Screen::height()}};
    dump["reference"] = {{"width", kReferenceWidth}, {"height", kReferenceHeight}};
    nlohmann::ordered_json screens = nlohmann::ordered_json::array();
    for (const UiScreenLayer& layer : layers) {
        for (const UiScreen& screen : layer.screens) {
            // The object may be gone; the screen is then still listed, with an empty path.
            const GameObject* object = screen.object.Get();
            screens.push_back({{"name", screen.name},
                               {"layer", layer.name},
                               {"path", object ? PathOf(*object) : std::string()}});
        }
    }
    dump["screens"] = std::move(screens);

    nlohmann::ordered_json canvases = nlohmann::ordered_json::array();
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        const GameObject* root = canvas->gameObject();
        nlohmann::ordered_json entry;
        entry["path"] = PathOf(*root);
        entry["sortingLayer"] = canvas->sortingLayerName;
        entry["sortingOrder"] = canvas->sortingOrder;
        nlohmann::ordered_json layerList = nlohmann::ordered_json::array();
        for (const UiScreenLayer& layer : layers) {
            const GameObject* layerRoot = layer.root.Get();
            // Places a layer with the canvas that holds its root. A layer whose root is gone
            // appears under no canvas, though its screens are in the list above.
            if (!layerRoot || !IsUnder(layerRoot, root)) {
                continue;
            }
            nlohmann::ordered_json names = nlohmann::ordered_json::array();
            for (const UiScreen& screen : layer.screens) {
                names.push_back(screen.name);
            }
            layerList.push_back({{"name", layer.name}, {"path", PathOf(*layerRoot)}, {"screens", names}});
        }
        entry["layers"] = std::move(layerList);
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        DumpObjects(*root, objects);
        entry["objects"] = std::move(objects);
        canvases.push_back(std::move(entry));
    }
    dump["canvases"] = std::move(canvases);
    return dump;
}

bool UiInspector::WriteDump(const std::string& path) {
    std::string error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no folder to make. If the folder fails, the dump is not built, and
    // error holds the message of the step that failed.
    if ((!folder.empty() && !EnsureFolder(folder.string(), &error)) ||
        !WriteFileAtomic(path, Dump().dump(2) + "\n", &error)) {
        Debug::LogError("UI dump: cannot write '" + path + "' (" + error + ")");
        return false;
    }
    return true;
}

} // namespace engine

// Drops the function together with whatever it captured. It lives in this file because Source() is
// visible nowhere else.
void engine_state::ResetUiInspector() {
    engine::Source() = nullptr;
}
