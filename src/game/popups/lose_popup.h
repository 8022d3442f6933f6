#pragma once

#include "engine/objects/ref.h"

#include "toolkit/core/event_listener.h"
#include "toolkit/ui/singleton_ui.h"

#include <optional>
#include <vector>

class ItemSelectSong;
class MusicTabBar;

namespace engine {
class Button;
class RectTransform;
class Text;
} // namespace engine

// The earlier lose screen: the song's best score, its stars and a row per
// suggested song, all distinct; next plays a song for a rewarded ad.
class LosePopup : public Varnel::UIManager::SingletonUI<LosePopup> {
public:
    engine::Ref<MusicTabBar> musicTabBar;
    engine::Ref<engine::RectTransform> groupSelectSong;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> nextSongBtn;
    engine::Ref<engine::Button> replayBtn;
    engine::Ref<engine::Text> textScore;
    std::vector<engine::Ref<ItemSelectSong>> itemSelectSongs;
    std::vector<int> idSongs;

    void InitItemSong();
    void CheckStateItem(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
    void HomeClick();
    void NextClick();
    void ReplayClick();

    // The song each row shows, by row.
    const std::vector<int>& ShownSongs() const { return shownSongs; }

    void RegisterInstance() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<int> shownSongs;
};
