/*
 * Drives the settings popup and the rows of its language list. Both read the chosen language
 * through SettingPopup::ChosenLanguage and keep no copy of it: a click on a row stores the row's
 * index in GameData, then posts CheckLanguage, and on that event the rows redraw their check marks
 * while the popup hides its list and renews its label. Buttons and the slider are bound in Start,
 * whereas OnEnable loads the visible state anew at each showing. Closing runs from CloseClick
 * through the ad and the closing animation to Pop.
 */
#include "game/menus/setting_popup.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/menus/menu_ads.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/ui/popup_animator_controller.h"

#include <cmath>

namespace {

using Tracking = TrackingManagerCustom;
using Varnel::EventDispatcher;
using Varnel::EventID;

// An unset or destroyed button is skipped and the handler dropped. Each call adds one more
// listener, so callers bind from Start and not from OnEnable, where every further enabling would
// add another.
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (engine::Button* live = button.Get())
        live->onClick.AddListener(std::move(handler));
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool isShown) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(isShown);
}

// Zero stands both for a missing configuration and for an empty table; callers can't tell the two
// apart.
int LanguageCount() {
    if (!GameConfig::IsInstanceValid() || !GameConfig::Instance()->LanguageResourceData)
        return 0;
    return static_cast<int>(GameConfig::Instance()->LanguageResourceData->languageResourceInfors.size());
}

// An index without a name gives an empty string, so a label goes blank instead of keeping its old
// text.
std::string LanguageName(int index) {
    if (!GameConfig::IsInstanceValid())
        return {};
    return GameConfig::Instance()->GetLanguageName(index).value_or(std::string());
}

Varnel::Audio::AudioManager* Audio() {
    return Varnel::Audio::AudioManager::IsInstanceValid() ? Varnel::Audio::AudioManager::Instance() : nullptr;
}

} // namespace

void LanguageItem::Start() {
    Bind(languageButton, [this] { ChooseLanguage(); });
    // Registered from Start to OnDestroy rather than per enabling, so a row goes on hearing the
    // event while the language panel is hidden.
    EventDispatcher::RegisterListener(EventID::CheckLanguage,
                                      Varnel::EventListener(this, &LanguageItem::OnCheckLanguage));
}

void LanguageItem::OnDestroy() {
    // This has to name the same object and method as Start did, or the dispatcher would keep a
    // listener for a destroyed row.
    EventDispatcher::RemoveListener(EventID::CheckLanguage,
                                    Varnel::EventListener(this, &LanguageItem::OnCheckLanguage));
}

void LanguageItem::OnCheckLanguage(engine::Component*, const std::optional<Varnel::EventParams>&) {
    CheckLanguage(index);
}

void LanguageItem::SetData(int value) {
    index = value;
    if (engine::Text* name = _languageName.Get())
        name->text = LanguageName(index);
    CheckLanguage(index);
}

// The value is a row index to compare, not a language to switch to. With row 2 chosen, a call with
// 2 shows the mark and a call with 3 hides it.
void LanguageItem::CheckLanguage(int value) {
    SetShown(checkIcon, value == SettingPopup::ChosenLanguage());
}

void LanguageItem::ChooseLanguage() {
    // Storing comes before posting, because the listeners ask ChosenLanguage again; the other way
    // round they could redraw the old choice.
    if (GameData* data = GameData::Instance())
        data->SetCurrenLanguage(index);
    EventDispatcher::PostEvent(EventID::CheckLanguage, this);
}

// No space goes before the bracket: "1.4" with build "27" gives "Ver 1.4(27)", and with build "0"
// just "Ver 1.4".
std::string SettingPopup::VersionLine(const std::string& appVersion, const std::string& buildVersion) {
    std::string line = "Ver " + appVersion;
    if (buildVersion != "0")
        line += "(" + buildVersion + ")";
    return line;
}

int SettingPopup::ChosenLanguage() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return 0;
    const int stored = data->CurrenLanguage();
    const int count = LanguageCount();
    // With no table there is nothing to check against, so the stored value is returned untouched
    // rather than reset. With five rows, 4 passes, while 5 and -1 go on to the fallback.
    if (count == 0 || (stored >= 0 && stored < count))
        return stored;
    // Stored by another build or damaged: fall back to the first row and keep that from now on.
    engine::Debug::LogWarning("Settings: stored language " + std::to_string(stored) +
                              " names no row of the language table; the first language is used");
    data->SetCurrenLanguage(0);
    return 0;
}

void SettingPopup::Start() {
    Bind(closeBtn, [this] { CloseClick(); });
    Bind(closeBtn2, [this] { CloseClick(); });
    if (PopupAnimatorController* animator = popupAnimatorController.Get()) {
        // The callback runs later, when the popup may be gone, so it holds a Ref and tests it; a
        // bare this could dangle by then.
        const engine::Ref<SettingPopup> self(this);
        animator->SetEventEndAnimClosePopup([self] {
            if (SettingPopup* live = self.Get())
                live->Pop();
        });
    }
    if (engine::Slider* slider = _musicVolume.Get())
        slider->onValueChanged.AddListener([this](float value) { OnChangeSlider(value); });
    Bind(_vibrationButton, [this] { VibrationClick(); });
    Bind(_selectLanguageButton, [this] { SelectLanguageClick(); });
}

void SettingPopup::OnEnable() {
    using Varnel::FirebaseService::FirebaseRemote;
    if (FirebaseRemote::IsInstanceValid() && FirebaseRemote::Instance()->GetApiInfor().UseCollapsibleBanner)
        API::ShowBanner(true, API::BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    checkSetData = false;
    UpdateVersion();
    if (engine::Slider* slider = _musicVolume.Get())
        if (GameData* data = GameData::Instance())
            slider->SetValue(data->MusicVolume());
    ShowVibration();
    ShowLanguageLabel();
    SetShown(_languagePanel, false);
    if (PopupAnimatorController* animator = popupAnimatorController.Get())
        animator->OpenAnimator();
    EventDispatcher::RegisterListener(EventID::CheckLanguage,
                                      Varnel::EventListener(this, &SettingPopup::CheckLanguage));
    // Cleared last, so that a change event raised by SetValue above doesn't count as a move by the
    // player.
    _isChangeVolume = false;
}

void SettingPopup::OnDisable() {
    EventDispatcher::RemoveListener(EventID::CheckLanguage,
                                    Varnel::EventListener(this, &SettingPopup::CheckLanguage));
}

void SettingPopup::UpdateVersion() {
    // "0" stays when the API or its settings are missing, and VersionLine then leaves the build
    // out.
    std::string build = "0";
    if (API* api = API::Find())
        if (const auto settings = api->GetVarnelSettings())
            build = settings->GetBuildVersion();
    if (engine::Text* text = versionText.Get())
        text->text = VersionLine(engine::Application::version(), build);
}

void SettingPopup::OnChangeSlider(float value) {
    _isChangeVolume = true;
    Varnel::Audio::AudioManager* audio = Audio();
    if (audio == nullptr)
        return;
    audio->SetMusicVolume(value);
    // The tolerance makes up for float rounding: 0.2005 is within 0.001 of 0.2 and silences the
    // effects, 0.21 isn't and goes through as it is.
    audio->SetSFXVolume(std::fabs(value - kSfxMuteVolume) <= 0.001f ? 0.0f : value);
}

void SettingPopup::VibrationClick() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    // Flipped before the report, so the tracked text is the new state: turning vibration on sends
    // "True".
    data->SetVibrate(!data->Vibrate());
    Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnVibration, Tracking::ScreenName::None,
                                            Tracking::ScreenName::None, 0,
                                            data->Vibrate() ? "True" : "False");
    ShowVibration();
}

void SettingPopup::SelectLanguageClick() {
    // The same button opens and closes the list. InitLaguage runs on both presses, which costs
    // only a refresh once the rows exist.
    if (engine::GameObject* panel = _languagePanel.Get())
        panel->SetActive(!panel->activeSelf());
    InitLaguage();
}

void SettingPopup::InitLaguage() {
    // Rows are built on the first press that finds the template, the parent and a filled table.
    // With an empty table the list stays empty and the next press tries again.
    if (_listLanguage.empty() && _languageItem && _languageParent) {
        for (int k = 0; k < LanguageCount(); ++k) {
            engine::GameObject* row = engine::Object::Instantiate(*_languageItem, _languageParent.Get());
            row->name = "Language" + std::to_string(k);
            if (auto* item = row->GetComponent<LanguageItem>()) {
                item->SetData(k);
                _listLanguage.emplace_back(item);
            }
        }
        return;
    }
    // Giving each row its own index again renews its name and its mark; destroyed rows are
    // skipped.
    for (const engine::Ref<LanguageItem>& row : _listLanguage)
        if (LanguageItem* live = row.Get())
            live->SetData(live->index);
}

void SettingPopup::CheckLanguage(engine::Component*, const std::optional<Varnel::EventParams>&) {
    SetShown(_languagePanel, false);
    ShowLanguageLabel();
}

void SettingPopup::CloseClick() {
    // One volume report per close click instead of one per slider step, and none if the slider
    // wasn't moved.
    if (_isChangeVolume)
        if (GameData* data = GameData::Instance())
            Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnVolume,
                                                    Tracking::ScreenName::None, Tracking::ScreenName::None, 0,
                                                    "None", data->MusicVolume());
    const engine::Ref<SettingPopup> self(this);
    MenuAds::ShowFull(
        [self](bool) {
            SettingPopup* live = self.Get();
            if (live == nullptr)
                return;
            // CloseAnimator leads to the callback set in Start, which does the Pop. Without an
            // animator that callback would never come, so Pop is called directly.
            if (PopupAnimatorController* animator = live->popupAnimatorController.Get())
                animator->CloseAnimator();
            else
                live->Pop();
        },
        AnalyticID::LocationTracking::gameplay);
}

void SettingPopup::CloseEvent() {
    Pop();
}

void SettingPopup::ShowVibration() {
    GameData* data = GameData::Instance();
    // Without game data the switch shows OFF.
    const bool isOn = data != nullptr && data->Vibrate();
    SetShown(_vibraOFF, !isOn);
    SetShown(_vibraON, isOn);
}

void SettingPopup::ShowLanguageLabel() {
    // The index comes through ChosenLanguage, so drawing the label may also write the fallback 0
    // into GameData.
    if (engine::Text* label = _languageSelectedTxt.Get())
        label->text = LanguageName(ChosenLanguage());
}
