/*
 * Holds one process-wide list of layer names, where a name's index is its drawing position, and a
 * counter that goes up each time the list is replaced. A caller may keep an index it looked up for
 * as long as generation() still returns the number it saw then. Nothing here takes a lock.
 */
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

std::uint32_t& Generation() {
    static std::uint32_t generation = 0;
    return generation;
}

} // namespace

void SortingLayer::SetLayers(std::vector<std::string> namesInOrder) {
    if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end()) {
        namesInOrder.insert(namesInOrder.begin(), "Default");
    }
    Names() = std::move(namesInOrder);
    ++Generation();
}

const std::vector<std::string>& SortingLayer::layers() {
    return Names();
}

// With the list {"Default", "Fog", "UI"}, "UI" gives 2 and an unlisted name gives 0. The second
// search finds its name because SetLayers inserts "Default" when it is absent.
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

std::uint32_t SortingLayer::generation() {
    return Generation();
}

void SortingLayer::Reset() {
    Names() = kShippedLayers;
    ++Generation();
}

} // namespace engine

void engine_state::ResetSortingLayers() {
    engine::SortingLayer::Reset();
}
