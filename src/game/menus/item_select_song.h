#pragma once

#include "engine/math/color.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/core/event_listener.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

// One song's card: title, singer, icon, stars or difficulty, a preview
// button, a record button and the play button. A locked song opens for one
// ticket, or for a rewarded ad when the player has none. Used by the song
// list, the first-run pick and the result popups. Main thread only.
class ItemSelectSong : public engine::Behaviour {
public:
    int idSong = 0;
    engine::Ref<engine::Button> playSoundButton;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> recordButton;
    engine::Ref<engine::Image> iconSong;
    engine::Ref<engine::Image> iconState;
    engine::Ref<engine::Image> frameSong;
    engine::Ref<engine::Text> nameSong;
    engine::Ref<engine::Text> nameSinger;
    engine::Ref<engine::Text> difficultyTxt;
    engine::Ref<engine::GameObject> ticketIcon;
    engine::Ref<engine::GameObject> adsIcon;
    engine::Ref<engine::GameObject> groupSelectPlay;
    engine::Ref<engine::GameObject> starGroup;
    engine::Ref<engine::GameObject> difficulty;
    std::vector<engine::Ref<engine::Image>> stars;
    // 0: empty, 1: full.
    std::vector<std::shared_ptr<const engine::Sprite>> starSprites;
    std::vector<engine::Color> starColors;
    // 1: the song can be had now (unlocked, or by an ad); 0: it costs a ticket.
    std::vector<engine::Color> buttonColors;
    // 0: not previewing, 1: previewing.
    std::vector<std::shared_ptr<const engine::Sprite>> playSoundStates;
    bool isPlaySong = false;

    // Shows song id. An id with no row in the song table is logged and the
    // card hidden; a later valid id shows it again.
    void InitItem(int id);
    // Starts decoding every song's icon, as a card shows it, on a worker: the
    // song list shows all of its cards at once when it opens.
    static void PrefetchIcons();
    // Lets go of every song's icon, decoded or shown: a play shows none, and
    // home prefetches them again when it starts.
    static void ReleaseIcons();
    // The lock icons and the play button's colour, after a balance change.
    void CheckPlayButton(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
    // Marks the card of song id as previewing; any other card stops its preview.
    void CheckStatePlaySong(int id);
    void StopSong();
    void AnimPlaySong();

    void PlayClick();
    void PlaySoundClick();
    void RecordClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLockState();
    void SetStar(int index, int state);
    void SetPlaySoundState(int state);
};
