#pragma once

#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/ui/singleton_ui.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

class MusicTabBar;

// The home screen of the "Home" scene: tab pages (home, skins, spin wheel),
// the play button that opens the song list, the hard-mode switch, the
// new-song shortcut (the lowest locked song for a rewarded ad), the current
// song's banner and the claimable-quest badge. It never registers itself:
// other code finds the live one through Instance().
class HomeMenuBase : public Varnel::UIManager::SingletonUI<HomeMenuBase> {
public:
    engine::Ref<engine::Button> _playBtn;
    engine::Ref<engine::Button> _spinBtn;
    engine::Ref<engine::Button> _settingBtn;
    engine::Ref<engine::Button> _skinShopBtn;
    engine::Ref<engine::Button> _selectSongBtn;
    engine::Ref<engine::Button> _btnSelectMode;
    engine::Ref<engine::Button> noelBtn;
    engine::Ref<engine::Button> _newSongBtn;
    engine::Ref<engine::Text> _newSongText;
    engine::Ref<engine::GameObject> notiEventNoel;
    engine::Ref<MusicTabBar> _musicTabbar;
    engine::Ref<engine::GameObject> nativeAdPubScale;
    engine::Ref<engine::GameObject> _blockClickObj;
    std::vector<engine::Ref<engine::GameObject>> listTab;
    std::vector<engine::Ref<engine::Image>> listImages;
    std::vector<engine::Ref<engine::Text>> listTextBtn;
    bool _isInHome = false;
    // The hard-mode switch's face, off and on.
    engine::Ref<engine::Image> _modeSwitchImg;
    std::vector<std::shared_ptr<const engine::Sprite>> _modeSwitchSprites;

    static const int EmissionColor;
    static constexpr float kSetupMusicDelaySec = 0.5f;
    static constexpr float kEventOpenDelaySec = 0.1f;
    static constexpr int kQuestPerfects = 400;

    // Pads the per-song star and score lists of an older save.
    void RegisterInstance() override;

    virtual void StartChecking() {}
    virtual void PlayBtnClick();
    virtual void SpinBtnClick();
    virtual void SettingsBtnClick();
    virtual void SkinShopBtnClick();
    virtual void DailyRewardBtnClick();
    virtual void SelectSongClick();

    void JumpToTab(int idTab);
    void setupMusic();
    void UpdateNewSong();
    void NoelClick();
    void SelectModeClick();
    void ActiveBlockClick(bool value);
    void ShowNativeAd(bool isShow);
    void InitFollowMode() {}

protected:
    void Start() override;
    void OnEnable() override;

private:
    void ShowQuestBadge();
    void ShowMode();
    engine::Routine OpenEventOnce();
};
