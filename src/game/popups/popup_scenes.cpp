#include "game/popups/popup_scenes.h"

#include "engine/core/log.h"

#include "game/menus/item_select_song.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/scenes/scene_load_manager.h"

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
    const int* id = values && !values->empty() ? std::any_cast<int>(&values->front()) : nullptr;
    if (id == nullptr)
        return;
    for (const engine::Ref<ItemSelectSong>& row : rows)
        if (ItemSelectSong* item = row.Get())
            item->CheckStatePlaySong(*id);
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
