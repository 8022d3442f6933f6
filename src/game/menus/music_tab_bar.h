#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine

// The song banner: a title and its stars, and on the result popups the
// counted score and the Perfect, Great and Miss tallies.
class MusicTabBar : public engine::Behaviour {
public:
    engine::Ref<engine::Text> nameSongText;
    std::vector<engine::Ref<engine::Image>> listStar;
    std::shared_ptr<const engine::Sprite> starSpr;
    engine::Ref<engine::GameObject> perfect;
    engine::Ref<engine::GameObject> great;
    engine::Ref<engine::GameObject> miss;
    engine::Ref<engine::Text> perfectText;
    engine::Ref<engine::Text> greatText;
    engine::Ref<engine::Text> missText;
    engine::Ref<engine::Text> textScore;

    // The title and the first countStar stars full; the tallies hidden.
    // Stars past countStar are left as they are.
    void SetUp(const std::string& nameSong, int countStar);
    // The result popups' reveal: the stars pop in one after the other, then
    // the score and the tallies count up from 0 (the score to the song's best,
    // the tallies to the play's counts).
    void VFXStar(const std::string& nameSong, int countStar);
};
