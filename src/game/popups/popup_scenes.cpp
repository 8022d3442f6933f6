/*
 * Gives the popups their shared ways out and services: matching song rows, paying rewards,
 * stopping music and changing scene. Helpers that need a service look it up through Find on each
 * call and keep no pointer between calls. A missing service makes the call do nothing, except for
 * a reward, which is then credited without the flight.
 */
#include "game/popups/popup_scenes.h"

#include "engine/core/log.h"

#include "game/menus/add_item_effect_manager.h"
#include "game/menus/item_select_song.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <algorithm>

namespace PopupScenes {

namespace {

SceneLoadManager* Loader() {
    if (SceneLoadManager* loader = Find<SceneLoadManager>())
        return loader;
    engine::Debug::LogError("Popups: no scene loader; the button leads nowhere");
    return nullptr;
}

} // namespace

void CheckStateRows(const std::vector<engine::Ref<ItemSelectSong>>& rows,
                    const std::optional<Varnel::EventParams>& values) {
    // The pointer form of any_cast gives null rather than throwing when the first value is not an
    // int, so such a post leaves the rows alone.
    const int* id = values && !values->empty() ? std::any_cast<int>(&values->front()) : nullptr;
    if (id == nullptr)
        return;
    for (const engine::Ref<ItemSelectSong>& row : rows)
        if (ItemSelectSong* item = row.Get())
            item->CheckStatePlaySong(*id);
}

bool FlyReward(ItemResourceType type, int amount, std::function<void()> onDone) {
    constexpr int kMostIcons = 10;
    if (amount <= 0) {
        if (onDone)
            onDone();
        return false;
    }
    if (AddItemEffectManager* flyIn = Find<AddItemEffectManager>()) {
        AddItemEffectManager::FlyOptions options;
        // Only the icon count is capped: an amount of 250 is passed on whole but flies 10 icons,
        // while 4 flies 4.
        options.amountItem = std::min(amount, kMostIcons);
        options.callback = std::move(onDone);
        flyIn->ShowItemsUI(type, amount, std::move(options));
        return true;
    }
    const bool isCredited = AddItemEffectManager::SetData(type, amount);
    if (onDone)
        onDone();
    return isCredited;
}

void StopMusic() {
    if (Varnel::Audio::AudioManager* audio = Find<Varnel::Audio::AudioManager>())
        audio->StopMusic();
}

void LoadHome() {
    if (SceneLoadManager* loader = Loader())
        loader->LoadSceneHome();
}

void LoadGamePlay() {
    if (SceneLoadManager* loader = Loader())
        loader->LoadSceneGamePlay();
}

void LoadScene(const std::string& name) {
    if (SceneLoadManager* loader = Loader())
        loader->LoadSceneWithName(name);
}

} // namespace PopupScenes
