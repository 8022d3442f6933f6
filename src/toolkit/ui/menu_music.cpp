/*
 * Holds one registered music player in a single slot that Register replaces, Get reads and the
 * toolkit's reset empties.
 */
#include "toolkit/ui/menu_music.h"

#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <utility>

namespace Varnel::UIManager {

namespace {

std::shared_ptr<MenuMusic>& Registered() {
    // The pointer is heap-allocated and not deleted, so no static destructor releases a player at
    // exit.
    static std::shared_ptr<MenuMusic>& player = *new std::shared_ptr<MenuMusic>;
    return player;
}

} // namespace

void MenuMusic::Register(std::shared_ptr<MenuMusic> player) {
    Registered() = std::move(player);
}

MenuMusic* MenuMusic::Get() {
    return Registered().get();
}

} // namespace Varnel::UIManager

void toolkit_state::ResetMenuMusic() {
    Varnel::UIManager::Registered().reset();
}
