#include "game/menus/add_item_effect_manager.h"

#include "engine/core/log.h"

#include "game/state/game_data.h"
#include "toolkit/core/event_dispatcher.h"

#include <fmt/format.h>

#include <cstdint>

bool AddItemEffectManager::SetData(ItemResourceType itemType, int amount) {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return false;
    const bool isBalance = itemType == ItemResourceType::ticket || itemType == ItemResourceType::Diamond;
    if (isBalance) {
        const long long balance = itemType == ItemResourceType::ticket ? data->Ticket() : data->Diamond();
        const long long after = balance + amount;
        if (after < 0) {
            engine::Debug::LogError(
                fmt::format("AddItemEffectManager: a spend of {} {} is more than the balance "
                            "of {}; refused",
                            -amount, MemberName(itemType), balance));
            return false;
        }
        const int clamped = after > INT32_MAX ? INT32_MAX : static_cast<int>(after);
        if (itemType == ItemResourceType::Diamond) {
            data->SetDiamond(clamped);
        } else {
            data->SetTicket(clamped);
            data->CoinFake = data->Ticket();
        }
    }
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::UpdateData, nullptr);
    return true;
}
