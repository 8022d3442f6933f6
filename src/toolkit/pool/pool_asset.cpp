/*
 * Reads the table that maps pool keys to template paths, dropping rows without a usable key.
 */
#include "toolkit/pool/pool_asset.h"

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace Varnel::ObjectPool {

std::optional<PoolingTable> PoolingTable::Load() {
    constexpr const char* kPath = "PoolingTable";
    std::optional<engine::Json> json = engine::Resources::LoadJson(kPath);
    if (!json)
        return std::nullopt;
    PoolingTable table;
    const auto rows = json->find("Serializers");
    // A file without a "Serializers" array gives an empty table, not nullopt, so the caller
    // reports a missing row instead of a missing resource.
    if (rows == json->end() || !rows->is_array())
        return table;
    for (const engine::Json& row : *rows) {
        PoolSerializer serializer;
        if (!engine::ReadMember(row, "key", serializer.key, kPath) || serializer.key.empty()) {
            engine::Debug::LogWarning("PoolingTable: a row has no key (file='PoolingTable'); row skipped");
            continue;
        }
        // A row without "ItemPooling" is kept with no paths; its pool then has no variants and
        // GetObject returns nullptr.
        if (const auto it = row.find("ItemPooling"); it != row.end())
            engine::ReadMember(*it, "resourcePaths", serializer.ItemPooling.resourcePaths, kPath);
        table.Serializers.push_back(std::move(serializer));
    }
    return table;
}

} // namespace Varnel::ObjectPool
