#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include <string>

namespace engine {
class Button;
class GameObject;
} // namespace engine

// Once the remote values are read, shows the update panel when the remote
// configuration names a newer version than this build; its button opens the
// game's store page. Main thread only.
class CheckVersionPopup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> contentPopup;
    std::string URLgame;
    engine::Ref<engine::Button> btnUpdateversion;

    void CheckCurrentVersion();

    // Dotted versions compared part by part from the left, a missing part
    // counting as 0. True only when newVersion is greater. A text with a part
    // that is not a whole number (an empty text included) cannot be compared:
    // false, so no prompt.
    static bool IsNewVersion(const std::string& currentVersion, const std::string& newVersion);

protected:
    void Start() override;

private:
    engine::Routine DelayCheckVersion();
};
