#pragma once

#include "engine/math/vector.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
} // namespace engine
namespace Varnel::UIManager {
class BaseUI;
}

class MusicTabBar;
class ToastMgr;

// The menus' screens and pieces, built in code in the play screen's neon
// style, in the canvas's reference units (1080x1920).
namespace MenuTemplates {

inline const std::string kItemSelectSong = "UI/ItemSelectSong";
inline const std::string kHomeMenu = "UI/HomeMenu";
inline const std::string kSelectSongPopup = "UI/SelectSongPopup";
inline const std::string kToastItem = "UI/ToastItem";
inline const std::string kSettingPopup = "UI/SettingPopup";
inline const std::string kLanguageItem = "UI/LanguageItem";
inline const std::string kSelectMusicCategoryPopup = "UI/SelectMusicCategoryPopup";
inline const std::string kSelectSongFirstPlay = "UI/SelectSongFirstPlay";

// Card size and the distance between two cards of the song list.
inline constexpr float kCardWidth = 960.0f;
inline constexpr float kCardHeight = 250.0f;

// One song card (ItemSelectSong on the root).
std::unique_ptr<engine::GameObject> BuildItemSelectSong();
// A song banner under parent: title, three stars, the score and the three
// tallies (hidden until a result reveal), centred at its parent's centre.
MusicTabBar* BuildMusicTabBar(engine::Transform* parent, float width = 900.0f);

// A popup root with the stock open and close clips: the dimmer and the
// content fade and scale in; the close clip's end pops the screen. Gives the
// content rect, which fills the root.
engine::RectTransform* BuildPopupFrame(engine::GameObject* root, Varnel::UIManager::BaseUI& ui);
// Start decoding on a worker the pictures of the home screen (for the scene
// that is loading) and of the song list (a tap away on the home screen), so
// that the frame that first builds either does not read them from files.
void PrefetchHomeMenuArt();
void PrefetchSongListArt();
// Lays the rect's children out in two columns of cells, filled row by row.
void AddTwoColumns(engine::RectTransform* rect, engine::Vector2 cellSize, engine::Vector2 spacing);

// The home screen: currency bar, tab pages and tab bar.
std::unique_ptr<engine::GameObject> BuildHomeMenu();
// The song list popup.
std::unique_ptr<engine::GameObject> BuildSelectSongPopup();
void RegisterScreens();
// The first-run category picker and first-song pick.
std::unique_ptr<engine::GameObject> BuildSelectMusicCategoryPopup();
std::unique_ptr<engine::GameObject> BuildSelectSongFirstPlay();
// The settings popup and its language row.
std::unique_ptr<engine::GameObject> BuildSettingPopup();
std::unique_ptr<engine::GameObject> BuildLanguageItem();
// One toast; its clip runs about two seconds.
std::unique_ptr<engine::GameObject> BuildToastItem();
// The toasts of a scene: a layer over the canvas's screens with the toast
// manager on it. Call after the canvas's screen manager is added.
ToastMgr* AddToasts(engine::Transform* canvas);

// Registers the templates above by their resource paths. Called with the
// game's other templates on every start (each world reset clears them).
void Register();

} // namespace MenuTemplates
