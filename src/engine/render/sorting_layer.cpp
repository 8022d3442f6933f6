#include "engine/render/sorting_layer.h"

#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"

#include <algorithm>

namespace engine {

namespace {

const std::vector<std::string> kShippedLayers{"Default", "UI"};

std::vector<std::string>& Names() {
    static std::vector<std::string> names = kShippedLayers;
    return names;
}

} // namespace

void SortingLayer::SetLayers(std::vector<std::string> namesInOrder) {
    if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end()) {
        namesInOrder.insert(namesInOrder.begin(), "Default");
    }
    Names() = std::move(namesInOrder);
}

const std::vector<std::string>& SortingLayer::layers() {
    return Names();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    const std::vector<std::string>& names = Names();
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        found = std::find(names.begin(), names.end(), "Default");
    }
    return static_cast<int>(found - names.begin());
}

bool SortingLayer::Exists(const std::string& name) {
    const std::vector<std::string>& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void SortingLayer::Reset() {
    Names() = kShippedLayers;
}

} // namespace engine

void engine_state::ResetSortingLayers() {
    engine::SortingLayer::Reset();
}
