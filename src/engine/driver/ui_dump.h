#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/objects/ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A screen the game's screen manager shows, and the layer it is shown in.
struct UiScreen {
    std::string name; // the screen's id
    Ref<GameObject> object;
};
struct UiScreenLayer {
    std::string name;
    Ref<GameObject> root;
    std::vector<UiScreen> screens; // bottom to top
};
using UiScreenSource = std::function<std::vector<UiScreenLayer>()>;

// What is on screen, read from the UI tree rather than from pixels, for test
// drivers and tools. The screen manager, which lives above the engine,
// registers the source of its layers and screens; without one there are none.
// Main thread only.
class UiInspector {
public:
    // Kept until the object world is reset.
    static void SetScreenSource(UiScreenSource source);
    // Every layer of every screen manager, in stack order, showing screens only.
    static std::vector<UiScreenLayer> ScreenLayers();
    // The ids of the showing screens, bottom to top.
    static std::vector<std::string> ShowingScreens();

    // The object's path from its root: names joined by '/', a name shared by
    // siblings followed by its place among them ("Item[2]").
    static std::string PathOf(const GameObject& object);
    // A screen rectangle (pixels, y up) in the reference canvas (x from the
    // left, y from the top).
    static Rect ToReference(const Rect& screenRect);
    // A reference-canvas point in screen pixels (y up).
    static Vector2 ToScreen(Vector2 referencePoint);
    // The object's rect on screen (pixels, y up); empty without a RectTransform.
    static Rect ScreenRectOf(const GameObject& object);

    // One document: the screen and reference sizes, the showing screens in
    // stack order, and per root canvas (in drawing order) its layers and every
    // active object with a button, a text or an image: path, kind, label
    // text, whether it takes presses, and its rect in the reference canvas.
    static nlohmann::ordered_json Dump();
    // Writes Dump() to path (its folder made); false after logging on failure.
    static bool WriteDump(const std::string& path);
};

} // namespace engine
