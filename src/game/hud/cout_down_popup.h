#pragma once

#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/ui/base_ui.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine

// The countdown before the song: a number a second, in game time, then the
// song starts and the popup closes. It counts down its own maxSecond, so a
// second show of the same popup goes on from where the last one stopped.
class CoutDownPopup : public Varnel::UIManager::BaseUI {
public:
    engine::Ref<engine::Image> textSprite;
    // The picture of each number, index = the number.
    std::vector<std::shared_ptr<const engine::Sprite>> listSpriteText;
    engine::Ref<engine::Text> nameSong;
    // Seconds still to count.
    int maxSecond = 3;

protected:
    void OnEnable() override;

private:
    engine::Routine CountDown();
    void ShowNumber(int number);
};
