#pragma once

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

// The templates of the popups around a play, built in code under their
// "CanvasPrefTable" paths.
namespace PopupTemplates {

inline const std::string kWinPopup = "UI/WinPopup";
inline const std::string kRevivePopup = "UI/RevivePopup";
inline const std::string kGiftEndLevelPopup = "UI/GiftEndLevelPopup";
inline const std::string kTutorialPopup = "UI/TutorialPopup";
inline const std::string kDemoGamePlay = "UI/DemoGamePlay";
inline const std::string kDemoGamePlay2 = "UI/DemoGamePlay2";
inline const std::string kLosePopup = "UI/LosePopup";
inline const std::string kVictoryPopup = "UI/VictoryPopup";
inline const std::string kTimedRevivePopup = "UI/TimedRevivePopup";
inline const std::string kRewardPopup = "UI/RewardPopup";

// The gift's tickets.
inline constexpr int kGiftTickets = 3;

// Registers every template with Resources; templates go with a world reset,
// so start-up and each test world register them again.
void Register();

// The suggested-song rows of the result popup.
inline constexpr int kSuggestedRows = 2;

std::unique_ptr<engine::GameObject> BuildWinPopup();
std::unique_ptr<engine::GameObject> BuildRevivePopup();
std::unique_ptr<engine::GameObject> BuildGiftEndLevelPopup();
std::unique_ptr<engine::GameObject> BuildTutorialPopup();
std::unique_ptr<engine::GameObject> BuildDemoGamePlay();
std::unique_ptr<engine::GameObject> BuildDemoGamePlay2();
std::unique_ptr<engine::GameObject> BuildLosePopup();
std::unique_ptr<engine::GameObject> BuildVictoryPopup();
std::unique_ptr<engine::GameObject> BuildTimedRevivePopup();
std::unique_ptr<engine::GameObject> BuildRewardPopup();

} // namespace PopupTemplates
