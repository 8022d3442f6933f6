/*
 * Builds the prompts in code: one canvas object that outlives scene changes, with an update panel
 * and a no-internet panel beneath it. MakePanel lays out each panel and hands back its root and
 * button, and Create passes those to the components that show, hide and answer them.
 */
#include "game/prompts/prompts.h"

#include "engine/objects/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/ui_kit.h"
#include "game/prompts/check_version_popup.h"
#include "game/prompts/internet_checker.h"
#include "toolkit/ui/button_scaler.h"

#include <string>

namespace Prompts {
namespace {

using engine::Color;
using engine::RectTransform;
using namespace UiKit;

const Color kDim(0.01f, 0.0f, 0.06f, 0.86f);

// A blocking panel: a dimmer that takes every press, a card with an icon, a
// title, a line of text and one button.
struct Panel {
    // Both pointers only refer to objects in the canvas hierarchy; the panel struct does not own
    // them and is dropped once Create has wired them.
    engine::GameObject* root = nullptr;
    engine::Button* button = nullptr;
};

Panel MakePanel(const std::string& name, engine::Transform* parent, const std::string& icon,
                const std::string& title, const std::string& line, const std::string& buttonLabel) {
    RectTransform* root = MakeFullRect(name, parent);
    AddImage(root, "", kDim, true);
    RectTransform* card = MakeRect("Card", root, kCentre, {0, 60}, {900, 900});
    AddImage(card, "Sprites/UI/panel_glow", Color::white(), true);
    AddImage(MakeRect("Icon", card, kTop, {0, -200}, {220, 220}), icon, kNeonCyan)->preserveAspect = true;
    AddText(MakeRect("Title", card, kCentre, {0, 60}, {800, 110}), title, 64, Color::white());
    AddText(MakeRect("Line", card, kCentre, {0, -60}, {800, 90}), line, 40, kSoftWhite);
    RectTransform* buttonRect = MakeRect("Button", card, kBottom, {0, 170}, {520, 150});
    AddImage(buttonRect, "Sprites/UI/button_cyan", Color::white(), true);
    auto* button = buttonRect->gameObject()->AddComponent<engine::Button>();
    buttonRect->gameObject()->AddComponent<ButtonScaler>();
    AddText(MakeRect("Label", buttonRect, kCentre, {0, 4}, {480, 110}), buttonLabel, 56, Color::white());
    // Handed back hidden. Showing it is left to CheckVersionPopup and InternetChecker.
    root->gameObject()->SetActive(false);
    return {root->gameObject(), button};
}

} // namespace

engine::GameObject* Create() {
    engine::GameObject* root = engine::GameObject::Create<RectTransform>("Prompts");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<engine::CanvasScaler>();

    const Panel update = MakePanel("UpdatePanel", root->transform(), "Sprites/Icons/info", "NEW VERSION",
                                   "A newer version of the game is out", "UPDATE");
    // Sits on the root, not on the panel it controls: the panel starts inactive, and the check has
    // to run while it is hidden. Its fields are filled here because its Start and its coroutine
    // read them.
    auto* version = root->AddComponent<CheckVersionPopup>();
    version->contentPopup = update.root;
    version->btnUpdateversion = update.button;
    version->URLgame = kStoreUrl;

    // Drawn last: no internet covers the update prompt too.
    const Panel offline = MakePanel("NoInternetPanel", root->transform(), "Sprites/Icons/no_internet",
                                    "NO INTERNET", "Check your connection and try again", "RETRY");
    // This one belongs on the panel itself, so that its enable and disable follow the panel's
    // showing and hiding; that is how it records and restores the time scale.
    auto* popup = offline.root->AddComponent<InternetPopUp>();
    popup->retryButton = offline.button;
    // The watcher is on the active root for the same reason as the version check: it must keep
    // updating while the panel is down.
    root->AddComponent<InternetChecker>()->noInternetPopup = offline.root;

    // Keeping the root also keeps both panels, which are its children.
    engine::Object::DontDestroyOnLoad(root);
    return root;
}

} // namespace Prompts
