#pragma once

#include "engine/math/color.h"
#include "engine/objects/ref.h"

#include "toolkit/core/event_listener.h"
#include "toolkit/ui/singleton_ui.h"

#include <optional>
#include <vector>

class ItemSelectSong;
class MusicTabBar;
class SkinProgress;

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

// The result popup at the end of every play, finished or lost: it counts the
// song's best score up, reveals the stars, counts the play for the seasonal
// quests, suggests songs to play next and offers next song, replay, home and
// record. Its reward track advances after a finished play only. Main thread.
class WinPopup : public Varnel::UIManager::SingletonUI<WinPopup> {
public:
    engine::Ref<MusicTabBar> musicTabBar;
    engine::Ref<engine::RectTransform> groupSelectSong;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> nextSongBtn;
    engine::Ref<engine::Button> replayBtn;
    engine::Ref<engine::Button> recordBtn;
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::GameObject> iconAds;
    engine::Ref<engine::GameObject> iconTicket;
    std::vector<engine::Color> playButtonColors;
    // Covers the popup while an action or the reward track's grant runs.
    engine::Ref<engine::GameObject> che;
    // The suggested-song rows; the code expects at least two.
    std::vector<engine::Ref<ItemSelectSong>> itemSelectSongs;
    std::vector<int> idSongsLock;
    int idSongNext = -1;
    engine::Ref<SkinProgress> skinProgress;

    // The song each row shows, by row (-1: not set yet).
    const std::vector<int>& ShownSongs() const { return shownSongs; }

    void InitItemSong();
    void CheckPlayButton();
    void CheckIconButtonNext(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
    void CheckStateItem(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
    void ShowBannerCollapsible();

    void HomeClick();
    void ReplayClick();
    void NextSongClick();
    void RecordClick();

    void RegisterInstance() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowRow(std::size_t row, int id);
    void ApplyNextIcons();
    void PlayNextSong();

    std::vector<int> shownSongs;
};
