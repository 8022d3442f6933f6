#pragma once

#include "game/state/item_resource_type.h"
#include "toolkit/core/singleton_component.h"

// Every change of the player's tickets and diamonds goes through here.
class AddItemEffectManager : public SingletonComponent<AddItemEffectManager> {
public:
    // Credits (amount > 0) or spends (amount < 0) tickets or diamonds, keeps
    // the displayed ticket counter on the new balance and posts UpdateData.
    // Other kinds change no balance but still post. A spend larger than the
    // balance is refused (logged, nothing changes, nothing posted) and gives
    // false. Needs no instance: only the player state must live.
    static bool SetData(ItemResourceType itemType, int amount);
};
