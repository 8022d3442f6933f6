#pragma once

namespace engine {
class GameObject;
}

// The prompts that can cover any scene: the no-internet panel and the update
// panel, on a canvas of their own above every screen.
namespace Prompts {

// The game's store page, opened by the update panel.
inline constexpr const char* kStoreUrl = "https://play.google.com/store/apps/details?id=org.ringstep.game";
// Draw order of the prompts' canvas: above the screens, the toasts and the overlay.
inline constexpr int kSortingOrder = 900;

// A persistent object holding the prompts' canvas, the network watcher and the version check.
engine::GameObject* Create();

} // namespace Prompts
