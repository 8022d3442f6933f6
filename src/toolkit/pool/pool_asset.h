#pragma once

#include "toolkit/pool/e_pool_key.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace Varnel::ObjectPool {

// Pools set up by hand for a scene's pool manager and filled in advance;
// keys missing here are found in the "PoolingTable" resource on first use.
struct PoolAssetItem {
    std::string _key = "None";
    ePoolKey key = ePoolKey::None;
    // The template variants; each builds an object whose root carries a
    // BasePooling.
    std::vector<std::shared_ptr<const engine::Template>> ListPooling;
    std::int32_t amount = 10; // instances made in advance per variant
};

struct PoolAsset {
    std::vector<PoolAssetItem> poolAsset;
};

// The resource paths of one key's template variants, in variant order.
struct PoolItemPaths {
    std::vector<std::string> resourcePaths;
};

struct PoolSerializer {
    std::string key; // an ePoolKey member name
    PoolItemPaths ItemPooling;
};

// The "PoolingTable" resource.
struct PoolingTable {
    std::vector<PoolSerializer> Serializers;

    // Reads "PoolingTable" from the resource folder; a missing or unreadable
    // file is logged by the loader and gives nullopt.
    static std::optional<PoolingTable> Load();
};

} // namespace Varnel::ObjectPool
