#pragma once

#include "engine/math/color.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/core/event_listener.h"
#include "toolkit/ui/singleton_ui.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

class ItemSelectSong;

// One tile of the category picker: the category's icon and name from the
// content table, and a frame that lights while it is chosen. A press flips
// it and announces the category.
class MusicCategoryItem : public engine::Behaviour {
public:
    int _idCategory = 0;
    engine::Ref<engine::Button> _buttonSelect;
    engine::Ref<engine::Image> _categoryIcon;
    engine::Ref<engine::Image> _iconSelected;
    engine::Ref<engine::Image> _frame;
    engine::Ref<engine::Image> _dim;
    engine::Ref<engine::Text> _categoryName;
    // 0: not chosen, 1: chosen.
    std::array<engine::Color, 2> _frameColors;
    std::array<std::shared_ptr<const engine::Sprite>, 2> _selectSprites;
    bool _isSelected = false;
    int idSelect = 0;

    void InitItem(int id);
    void SelectClick();

protected:
    void Start() override;

private:
    void ShowSelected();
};

// The first-run question about the music the player likes: a short intro,
// then the tiles; continue shows only while a category is chosen and leads
// to the first-song pick. The choice is not kept.
class SelectMusicCategoryPopup : public Varnel::UIManager::SingletonUI<SelectMusicCategoryPopup> {
public:
    engine::Ref<engine::CanvasGroup> _lockingCanvas;
    engine::Ref<engine::CanvasGroup> _selectCanvas;
    engine::Ref<engine::GameObject> _textRequest;
    engine::Ref<engine::Button> _continueButton;
    std::vector<engine::Ref<MusicCategoryItem>> musicCategoryItems;
    std::vector<int> _listCategorySelect;

    // The intro's timing, in game seconds.
    static constexpr float kIntroDelaySec = 1.0f;
    static constexpr float kIntroHoldSec = 2.0f;
    static constexpr float kFadeSec = 0.5f;

    void CheckButton();
    void InitItem();
    void SelectCategory(engine::Component* sender, const std::optional<Varnel::EventParams>& values);
    void ContinueClick();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowLocking();
    engine::Coroutine intro;
};

// The first-run pick of a first song out of songs 0, 1 and 2. All three are
// open while it shows; starting one keeps only that one open (the song card
// does this, knowing it sits on this screen).
class SelectSongFirstPlay : public Varnel::UIManager::SingletonUI<SelectSongFirstPlay> {
public:
    std::vector<engine::Ref<ItemSelectSong>> itemSelectSongs;
    engine::Ref<engine::GameObject> che;
    std::array<int, 3> arrayFirstPlaySong{0, 1, 2};

    void ReviewSong(engine::Component* sender, const std::optional<Varnel::EventParams>& values);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
