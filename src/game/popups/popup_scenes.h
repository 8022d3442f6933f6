#pragma once

#include "engine/objects/game_object.h"

#include "game/state/item_resource_type.h"
#include "toolkit/core/event_listener.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ItemSelectSong;

// Where the popups' buttons lead: the music stops and the scene loader takes
// over. Without a loader the button leads nowhere (logged).
namespace PopupScenes {

// The scene's service of that kind, or none, without the error Instance()
// logs when there is none: some services register only on first use.
template <class T> T* Find() {
    return T::IsInstanceValid() ? T::Instance() : engine::FindFirstActive<T>();
}

// A song preview started on one card (its id the first value of the post)
// stops the previews of the other rows.
void CheckStateRows(const std::vector<engine::Ref<ItemSelectSong>>& rows,
                    const std::optional<Varnel::EventParams>& values);

// Flies amount of a currency to its counter, crediting it at once, and runs
// onDone when the icons have landed (at once with nothing to fly). Without
// the scene's fly-in the amount is credited plainly. True when credited.
bool FlyReward(ItemResourceType type, int amount, std::function<void()> onDone = {});

void StopMusic();
void LoadHome();
void LoadGamePlay();
void LoadScene(const std::string& name);

} // namespace PopupScenes
