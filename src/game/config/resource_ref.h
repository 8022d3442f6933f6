#pragma once

#include "engine/resources/resources.h"

#include <memory>
#include <string>
#include <utility>

// A table member naming an asset by resource path ("Sprites/Balls/ball11").
// The asset is loaded on first use and kept; a missing asset is logged once by
// the loader and then stays none. An empty path means none, without a log.
// Main thread only.
template <class T> class ResourceRef {
public:
    ResourceRef() = default;
    explicit ResourceRef(std::string path) : resourcePath(std::move(path)) {}

    const std::string& path() const { return resourcePath; }
    bool empty() const { return resourcePath.empty(); }

    std::shared_ptr<T> Get() const {
        if (!isResolved) {
            isResolved = true;
            if (!resourcePath.empty()) {
                asset = engine::Resources::Load<T>(resourcePath);
            }
        }
        return asset;
    }
    // Drops the asset held here; the next Get loads it again.
    void Release() const {
        asset.reset();
        isResolved = false;
    }

private:
    std::string resourcePath;
    mutable std::shared_ptr<T> asset;
    mutable bool isResolved = false;
};
