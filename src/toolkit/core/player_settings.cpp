/*
 * Keeps one shared settings object for the whole program in a function-local static, which
 * Register replaces, Current reads and the world reset clears.
 */
#include "toolkit/core/player_settings.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <utility>

namespace Varnel {

namespace {

struct Registration {
    std::shared_ptr<PlayerSettings> settings;
    // Kept beside the settings so that a world reset, which replaces the whole struct, also allows
    // the warning again.
    bool isMissingReported = false;
};

Registration& Registered() {
    static Registration registration;
    return registration;
}

} // namespace

void PlayerSettings::Register(std::shared_ptr<PlayerSettings> settings) {
    Registered().settings = std::move(settings);
}

PlayerSettings* PlayerSettings::Current() {
    Registration& registration = Registered();
    if (registration.settings == nullptr && !registration.isMissingReported) {
        registration.isMissingReported = true;
        engine::Debug::LogWarning(
            "PlayerSettings: none registered; volumes 1 and every switch on are used until there are");
    }
    // The pointer is borrowed: a later Register or reset may free the object.
    return registration.settings.get();
}

} // namespace Varnel

void toolkit_state::ResetPlayerSettings() {
    Varnel::Registered() = Varnel::Registration{};
}
