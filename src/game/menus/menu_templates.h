#pragma once

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class MusicTabBar;
class ToastMgr;

// The menus' screens and pieces, built in code in the play screen's neon
// style, in the canvas's reference units (1080x1920).
namespace MenuTemplates {

inline const std::string kItemSelectSong = "UI/ItemSelectSong";
inline const std::string kHomeMenu = "UI/HomeMenu";
inline const std::string kSelectSongPopup = "UI/SelectSongPopup";
inline const std::string kToastItem = "UI/ToastItem";

// Card size and the distance between two cards of the song list.
inline constexpr float kCardWidth = 960.0f;
inline constexpr float kCardHeight = 250.0f;

// One song card (ItemSelectSong on the root).
std::unique_ptr<engine::GameObject> BuildItemSelectSong();
// A song banner under parent: title, three stars, the score and the three
// tallies (hidden until a result reveal), centred at its parent's centre.
MusicTabBar* BuildMusicTabBar(engine::Transform* parent, float width = 900.0f);

// The home screen: currency bar, tab pages and tab bar.
std::unique_ptr<engine::GameObject> BuildHomeMenu();
// The song list popup.
std::unique_ptr<engine::GameObject> BuildSelectSongPopup();
void RegisterScreens();
// One toast; its clip runs about two seconds.
std::unique_ptr<engine::GameObject> BuildToastItem();
// The toasts of a scene: a layer over the canvas's screens with the toast
// manager on it. Call after the canvas's screen manager is added.
ToastMgr* AddToasts(engine::Transform* canvas);

// Registers the templates above by their resource paths. Called with the
// game's other templates on every start (each world reset clears them).
void Register();

} // namespace MenuTemplates
