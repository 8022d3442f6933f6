/*
 * Builds the object trees of the settings popup and of one language row in code, and hands each to
 * the caller as a detached root. Small helpers make the repeated pieces (button, captioned row,
 * slider), and the builders store references to the parts in the fields of SettingPopup and
 * LanguageItem. No click handlers are attached here; the components do that in their own Start.
 * Texts that depend on the player's data stay empty until the components fill them.
 */
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include "game/hud/ui_kit.h"
#include "game/menus/menu_templates.h"
#include "game/menus/setting_popup.h"
#include "toolkit/ui/android_back_button.h"
#include "toolkit/ui/button_scaler.h"
#include "toolkit/ui/popup_animator_controller.h"

namespace MenuTemplates {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using namespace UiKit;

// The rect must not have an Image or Button yet, as both are added here. The white tint leaves the
// sprite's own colours as they are.
engine::Button* MakeButton(RectTransform* rect, const std::string& face) {
    AddImage(rect, face, Color::white(), true);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    rect->gameObject()->AddComponent<ButtonScaler>();
    return button;
}

// A settings row: an icon and a caption on the left of the card.
RectTransform* MakeRow(const std::string& name, RectTransform* card, float y, const std::string& icon,
                       const std::string& caption) {
    // Only y differs between rows. The popup uses -300, -480 and -660: steps of 180 for rows 150
    // high, which leaves 30 units between them.
    RectTransform* row = MakeRect(name, card, kTop, {0, y}, {820, 150});
    AddImage(MakeRect("Icon", row, kLeft, {60, 0}, {96, 96}), icon, kNeonCyan)->preserveAspect = true;
    engine::Text* label =
        AddText(MakeRect("Caption", row, kLeft, {250, 0}, {260, 80}), caption, 46, Color::white());
    label->alignment = engine::TextAnchor::MiddleLeft;
    return row;
}

// The track carries the Slider component, and the fill and the handle each sit in a full-size area
// of their own. The handle's area is made after the fill's, so the handle is drawn over the bar.
engine::Slider* MakeSlider(RectTransform* row) {
    RectTransform* track = MakeRect("Slider", row, kRight, {-200, 0}, {400, 40});
    AddImage(track, "Sprites/UI/bar_back", Color::white(), true);
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    RectTransform* fillArea = MakeFullRect("FillArea", track);
    RectTransform* fill = MakeFullRect("Fill", fillArea);
    AddImage(fill, "Sprites/UI/bar_fill", kNeonCyan);
    RectTransform* handleArea = MakeFullRect("HandleArea", track);
    RectTransform* handle = MakeRect("Handle", handleArea, kCentre, {0, 0}, {76, 76});
    AddImage(handle, "Sprites/UI/button_round", Color::white(), true);
    // The slider moves these two rects as its value changes; without them the value would change
    // with nothing to see.
    slider->fillRect = fill;
    slider->handleRect = handle;
    return slider;
}

} // namespace

// Makes the pattern for a row, not a finished one: index keeps its default and the name is empty
// until InitLaguage copies the object and calls SetData on the copy. The root is created with a
// RectTransform because the size and the anchored children need one.
std::unique_ptr<engine::GameObject> BuildLanguageItem() {
    auto root = engine::GameObject::CreateDetached<RectTransform>("LanguageItem");
    RectTransform* rect = AsRect(root.get());
    rect->SetSizeDelta({380, 100});
    auto* item = root->AddComponent<LanguageItem>();
    item->languageButton = MakeButton(rect, "Sprites/UI/panel_inner");
    engine::Text* name = AddText(MakeRect("Name", rect, kLeft, {160, 0}, {280, 70}), "", 34, Color::white());
    item->_languageName = name;
    RectTransform* check = MakeRect("Check", rect, kRight, {-44, 0}, {56, 56});
    AddImage(check, "Sprites/Icons/check", kPerfectGreen)->preserveAspect = true;
    item->checkIcon = check->gameObject();
    return root;
}

std::unique_ptr<engine::GameObject> BuildSettingPopup() {
    auto root = engine::GameObject::CreateDetached<RectTransform>("SettingPopup");
    auto* popup = root->AddComponent<SettingPopup>();
    RectTransform* content = BuildPopupFrame(root.get(), *popup);
    // Looked up only after BuildPopupFrame has run, since nothing before that call adds a
    // controller to the root. If it stays null, SettingPopup opens without an animation and closes
    // by calling Pop directly.
    popup->popupAnimatorController = root->GetComponent<PopupAnimatorController>();

    RectTransform* card = MakeRect("Card", content, kCentre, {0, 40}, {940, 1180});
    AddImage(card, "Sprites/UI/panel_glow", Color::white(), true);
    AddText(MakeRect("Title", card, kTop, {0, -110}, {700, 120}), "SETTINGS", 80, kNeonCyan);
    engine::Button* close =
        MakeButton(MakeRect("CloseBtn", card, kTopRight, {-80, -80}, {120, 120}), "Sprites/UI/button_round");
    AddImage(MakeRect("Icon", AsRect(close->gameObject()), kCentre, {0, 0}, {64, 64}), "Sprites/Icons/close",
             Color::white())
        ->preserveAspect = true;
    // Only this button gets the back-button component, not OK, so that one press of the Android
    // key can't trigger two close clicks.
    close->gameObject()->AddComponent<AndroidBackButton>();
    popup->closeBtn = close;

    RectTransform* volume = MakeRow("VolumeRow", card, -300, "Sprites/Icons/sound", "Volume");
    engine::Slider* slider = MakeSlider(volume);
    popup->_musicVolume = slider;

    RectTransform* vibration = MakeRow("VibrationRow", card, -480, "Sprites/Icons/vibrate", "Vibration");
    engine::Button* vibrate = MakeButton(MakeRect("VibrationBtn", vibration, kRight, {-120, 0}, {220, 110}),
                                         "Sprites/UI/panel_inner");
    popup->_vibrationButton = vibrate;
    // ON and OFF lie on top of each other at the same place and size. Both are left active here;
    // ShowVibration shows one and hides the other.
    RectTransform* on = MakeRect("On", AsRect(vibrate->gameObject()), kCentre, {0, 0}, {200, 90});
    AddText(on, "ON", 46, kPerfectGreen);
    RectTransform* off = MakeRect("Off", AsRect(vibrate->gameObject()), kCentre, {0, 0}, {200, 90});
    AddText(off, "OFF", 46, kMissRed);
    popup->_vibraON = on->gameObject();
    popup->_vibraOFF = off->gameObject();

    RectTransform* language = MakeRow("LanguageRow", card, -660, "Sprites/Icons/language", "Language");
    engine::Button* choose = MakeButton(MakeRect("LanguageBtn", language, kRight, {-200, 0}, {380, 110}),
                                        "Sprites/UI/panel_inner");
    popup->_selectLanguageButton = choose;
    popup->_languageSelectedTxt =
        AddText(MakeRect("Selected", AsRect(choose->gameObject()), kCentre, {0, 2}, {340, 80}), "", 40,
                Color::white());

    // OK does the same as the round close button: SettingPopup binds both to CloseClick.
    popup->closeBtn2 =
        MakeButton(MakeRect("OkBtn", card, kBottom, {0, 200}, {440, 140}), "Sprites/UI/button_cyan");
    AddText(MakeRect("Label", AsRect(popup->closeBtn2.Get()->gameObject()), kCentre, {0, 4}, {400, 100}),
            "OK", 56, Color::white());
    popup->versionText = AddText(MakeRect("Version", card, kBottom, {0, 70}, {600, 60}), "", 34, kSoftWhite);

    // The list opens over the rows, under the title.
    RectTransform* panel = MakeRect("LanguagePanel", card, kTop, {0, -640}, {860, 760});
    AddImage(panel, "", Color::FromBytes(14, 8, 40), true);
    AddImage(MakeFullRect("Frame", panel), "Sprites/UI/panel", Color::white());
    RectTransform* list = MakeRect("List", panel, kCentre, {0, 0}, {800, 700});
    // Two cells of 390 and a gap of 16 take 796 of the list's 800 units. In height, six rows take
    // 6 * 100 + 5 * 16 = 680 of 700, so twelve languages fit.
    AddTwoColumns(list, {390, 100}, {16, 16});
    // The popup switches the whole panel on and off, while new rows go into the inner list, where
    // the columns arrange them.
    popup->_languagePanel = panel->gameObject();
    popup->_languageParent = list;
    // InitLaguage builds no rows while this template is null.
    popup->_languageItem = engine::Resources::LoadTemplate(kLanguageItem);
    // It starts hidden because SelectLanguageClick toggles the panel: the first press then opens
    // it.
    panel->gameObject()->SetActive(false);
    return root;
}

} // namespace MenuTemplates
