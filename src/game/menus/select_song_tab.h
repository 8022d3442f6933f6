#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
struct Sprite;
} // namespace engine

class MusicTabBar;

// A small song row offered by the result popup: its banner, a play button
// (or an ad-play button for a locked song) and a 6-second preview with a
// draining ring.
class SelectSongTab : public engine::Behaviour {
public:
    int id = 0;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnAdsPlay;
    engine::Ref<engine::Button> btnReviewSong;
    engine::Ref<MusicTabBar> musicTabBar;
    // The dancing icon shown while the preview plays.
    engine::Ref<engine::GameObject> iconSpine;
    engine::Ref<engine::Image> iconReviewSong;
    engine::Ref<engine::Image> slider;
    std::shared_ptr<const engine::Sprite> iconOnReview;
    std::shared_ptr<const engine::Sprite> iconOffReview;
    bool isShot = false;

    static constexpr float kPreviewSec = 6.0f;

    // Shows song id. An id with no row in the song table is logged and the row hidden.
    void SetUp(int id);
    void OffIcon();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Review();
    engine::Routine StopPreviewLater();

    bool isReviewBound = false;
    engine::Coroutine previewRoutine;
};
