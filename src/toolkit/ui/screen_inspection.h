#pragma once

namespace Varnel::UIManager {

// Lets the engine's UI inspector (test drivers, UI dumps) see the screens the
// live screen managers show: per manager, its layers in value order and the
// showing screens of each from bottom to top, named by their eUIName. Call
// once per world, after the world is reset.
void InstallScreenInspection();

} // namespace Varnel::UIManager
