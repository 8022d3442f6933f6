#pragma once

#include "engine/objects/ref.h"

#include "toolkit/ui/singleton_ui.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

// The play screen's heads-up display: the score, the progress bar with its
// three stars, the lives row and the pause, continue and home buttons. It
// also owns the game's time-scale changes during a play: the pause, the
// first-run tutorial's slow motion and its end, and the tutorial's song fade.
// It never registers itself; Instance() finds it. Main thread only.
class GameplayMenu : public Varnel::UIManager::SingletonUI<GameplayMenu> {
public:
    // The bar's full width, in canvas units.
    static constexpr float kProgressWidth = 535.0f;
    static constexpr float kProgressSec = 0.5f;
    static constexpr float kSlowMotionScale = 0.3f;
    static constexpr float kSlowDownSec = 0.15f;
    static constexpr float kStopSec = 1.0f;
    static constexpr float kVolumeBackSec = 2.5f;
    static constexpr float kFadeOutSec = 1.35f;
    static constexpr float kFadeOutShare = 0.25f;
    // A won star's tint.
    static constexpr std::uint8_t kStarRed = 255, kStarGreen = 244, kStarBlue = 37;

    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::GameObject> dim;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Text> textScore;
    std::vector<engine::Ref<engine::Image>> listStar;
    std::vector<engine::Ref<engine::Image>> listMissOn;
    std::vector<engine::Ref<engine::Image>> listMissOnAnim;
    bool isStartGame = false;
    std::shared_ptr<const engine::Sprite> starSpr;
    int countStar = 0;
    int maxScore = 0;
    float _timeScale = 1.0f;
    engine::Ref<engine::GameObject> missResult;

    // This play's score. The judgement keeps it; the display only shows it.
    // 0 while no level is placed.
    int score() const;

    // Binds the buttons; replaces the registration.
    void RegisterInstance() override;

    // Shows the score, moves the bar, wins stars, and stores the song's score
    // and best stars.
    void UpdateProgress();
    // The lives row shows only while lives are switched on remotely.
    void CheckUseRevive();
    // Stops game time and the song; the continue button and the dim show
    // when isShowBtn.
    void PauseGame(bool isShowBtn);
    // Back to the time scale saved by the pause.
    void ResumeGame();
    // The tutorial's slow-down to a stop, in real time; taps open afterwards.
    void SlowMotion(bool isShowBtn);
    // Normal speed, the song back on the clock and its volume back up.
    void EndSlowMotion();
    // Fades the song to a quarter, then pauses it.
    void FadeVolume();

protected:
    void Start() override;

private:
    void BackHome();
    void WinStar(int index);
};
