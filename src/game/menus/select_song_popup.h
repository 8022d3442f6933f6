#pragma once

#include "engine/objects/ref.h"

#include "game/config/game_config.h"
#include "toolkit/core/event_listener.h"
#include "toolkit/ui/singleton_ui.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Template;
} // namespace engine

class ItemSelectSong;

// The song list: one card per song in a fixed order (song 32 first, then 0
// to 31) on a vertical scroll. Cards are made once per screen and shown
// again on every open; only one card previews at a time.
class SelectSongPopup : public Varnel::UIManager::SingletonUI<SelectSongPopup> {
public:
    engine::Ref<engine::Button> settingBtn;
    engine::Ref<engine::Button> backBtn;
    float spacingTab = 34.0f;
    std::shared_ptr<const engine::Template> itemSelectSongTemplate;
    engine::Ref<engine::RectTransform> itemSelectSongParent;
    std::vector<engine::Ref<ItemSelectSong>> itemSelectSongs;
    engine::Ref<engine::ScrollRect> scrollView;
    std::array<int, GameConfig::TotalLevel> _arrayNewOderSong{};

    static constexpr float kCardSpacing = 284.0f;
    static constexpr float kScrollTop = -400.0f;

    SelectSongPopup();

    void RegisterInstance() override;
    void InitItem();
    void ReviewSong(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
    // Moves the content's children into newOrder (child newOrder[i] to place i).
    void SetOrderByIndices(const std::vector<int>& newOrder);
    // Scrolls so the card of song id is in view (the top when it has none).
    void ScrollToSong(int id);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Cards scrolled out of the view are faded out, so they cost no drawing.
    void LateUpdate() override;

private:
    int rowsShown = 0;
};

// Keeps the song list's scroll area below its header.
class CheckViewScroll : public engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};
