#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::ObjectPool {

// A pool. A member's name is also its key in "PoolingTable" and the name of
// its parent object (name followed by "Parent").
enum class ePoolKey : std::int32_t {
    None = 0,
    ItemRewardUIShow = 1,
    ItemShowUI = 2,
    ItemShowSprite = 3,
    ToastDisplayItem = 4,
    Step = 5,
    TextStatus = 6,
    BalloonExplosion = 7,
    TextCombo = 8,
    EffectClaimNoel = 9,
};

// The member's name, or its number for a value that names no member.
std::string ToString(ePoolKey key);
// The member spelled exactly so, or nullopt.
std::optional<ePoolKey> ParsePoolKey(std::string_view name);

} // namespace Varnel::ObjectPool
