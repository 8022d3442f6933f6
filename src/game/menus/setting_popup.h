#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/core/event_listener.h"
#include "toolkit/ui/base_ui.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
class Transform;
class Template;
} // namespace engine

class PopupAnimatorController;

// One row of the language list: the language's name and a check mark on the
// chosen one. Choosing it stores the language and announces it, so that every
// row and the settings label follow.
class LanguageItem : public engine::Behaviour {
public:
    int index = 0;
    engine::Ref<engine::Button> languageButton;
    engine::Ref<engine::GameObject> checkIcon;
    engine::Ref<engine::Text> _languageName;

    void SetData(int index);
    void CheckLanguage(int index);
    void ChooseLanguage();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCheckLanguage(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
};

// The settings popup: one volume slider for music and sound effects, the
// vibration switch, the language chooser and the version line. Closing it
// shows an interstitial first; the popup closes whatever the ad does.
class SettingPopup : public Varnel::UIManager::BaseUI {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> closeBtn2;
    engine::Ref<engine::Button> _vibrationButton;
    engine::Ref<engine::Button> _selectLanguageButton;
    engine::Ref<engine::Slider> _musicVolume;
    engine::Ref<engine::GameObject> _languagePanel;
    engine::Ref<engine::GameObject> _vibraON;
    engine::Ref<engine::GameObject> _vibraOFF;
    engine::Ref<engine::Transform> _languageParent;
    std::shared_ptr<const engine::Template> _languageItem;
    engine::Ref<engine::Text> _languageSelectedTxt;
    engine::Ref<engine::Text> versionText;
    std::vector<engine::Ref<LanguageItem>> _listLanguage;
    engine::Ref<PopupAnimatorController> popupAnimatorController;
    bool checkSetData = false;
    bool _isChangeVolume = false;

    // Sound effects go silent when the slider sits at this value.
    static constexpr float kSfxMuteVolume = 0.2f;

    // "Ver <application version>", followed by "(<build>)" unless the build is "0".
    static std::string VersionLine(const std::string& appVersion, const std::string& buildVersion);
    // The stored language when it names a row of the table; else the first row (logged).
    static int ChosenLanguage();

    void UpdateVersion();
    void OnChangeSlider(float value);
    void VibrationClick();
    void SelectLanguageClick();
    void InitLaguage();
    void CloseClick();
    void CloseEvent();
    void IosCheckPopup() {}
    void Replay() {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckLanguage(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
    void ShowVibration();
    void ShowLanguageLabel();
};
