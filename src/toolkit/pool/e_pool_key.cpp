/*
 * Converts pool keys to and from their names through one table, searched in order.
 */
#include "toolkit/pool/e_pool_key.h"

#include <utility>

namespace Varnel::ObjectPool {

namespace {

// A new ePoolKey member needs a row here too; without one it prints as a number and its name does
// not parse.
constexpr std::pair<ePoolKey, std::string_view> kNames[] = {
    {ePoolKey::None, "None"},
    {ePoolKey::ItemRewardUIShow, "ItemRewardUIShow"},
    {ePoolKey::ItemShowUI, "ItemShowUI"},
    {ePoolKey::ItemShowSprite, "ItemShowSprite"},
    {ePoolKey::ToastDisplayItem, "ToastDisplayItem"},
    {ePoolKey::Step, "Step"},
    {ePoolKey::TextStatus, "TextStatus"},
    {ePoolKey::BalloonExplosion, "BalloonExplosion"},
    {ePoolKey::TextCombo, "TextCombo"},
    {ePoolKey::EffectClaimNoel, "EffectClaimNoel"},
};

} // namespace

std::string ToString(ePoolKey key) {
    for (const auto& [value, text] : kNames)
        if (value == key)
            return std::string(text);
    // A value of 12 gives "12", which ParsePoolKey does not turn back into a key.
    return std::to_string(static_cast<int>(key));
}

std::optional<ePoolKey> ParsePoolKey(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name)
            return value;
    return std::nullopt;
}

} // namespace Varnel::ObjectPool
