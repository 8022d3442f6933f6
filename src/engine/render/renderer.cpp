/*
 * Manages a renderer's material slots and caches its sorting layer value. materialSlots and
 * isInstanced run in parallel, and each change must keep them the same length. A slot is shared
 * until material() or materials() asks for it, which swaps in a private copy and sets its flag;
 * the shared setters clear the flag again.
 */
#include "engine/render/renderer.h"

#include "engine/objects/game_object.h"
#include "engine/render/sorting_layer.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other), enabled(other.enabled), sortingOrder(other.sortingOrder),
      sortingLayerName(other.sortingLayerName), shadowCastingMode(other.shadowCastingMode) {
    // A copied object shares its materials until it asks for its own.
    materialSlots = other.materialSlots;
    // All flags start false, so material() on the copy clones again instead of handing out the
    // original's instance.
    isInstanced.assign(materialSlots.size(), false);
}

bool Renderer::isDrawn() const {
    return enabled && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

int Renderer::sortingLayerValue() const {
    const std::uint32_t generation = SortingLayer::generation();
    // Looked up again when the name was changed or SortingLayer's generation moved on; otherwise
    // the cached value serves.
    if (!isLayerResolved || resolvedLayerGeneration != generation || resolvedLayerName != sortingLayerName) {
        resolvedLayerValue = SortingLayer::GetLayerValueFromName(sortingLayerName);
        resolvedLayerName = sortingLayerName;
        resolvedLayerGeneration = generation;
        isLayerResolved = true;
    }
    return resolvedLayerValue;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materialSlots.empty() ? nullptr : materialSlots.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (materialSlots.empty()) {
        materialSlots.push_back(std::move(value));
        isInstanced.push_back(false);
        return;
    }
    materialSlots.front() = std::move(value);
    isInstanced.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> values) {
    materialSlots = std::move(values);
    isInstanced.assign(materialSlots.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (materialSlots.empty()) {
        materialSlots.push_back(nullptr);
        isInstanced.push_back(false);
    }
    if (!isInstanced.front()) {
        // shared refers to the slot itself, so the copy and its name must be finished before the
        // slot is overwritten.
        const std::shared_ptr<Material>& shared = materialSlots.front();
        auto copy = shared ? std::make_shared<Material>(*shared) : DefaultMaterial();
        copy->name = (shared ? shared->name : copy->name) + " (Instance)";
        materialSlots.front() = std::move(copy);
        isInstanced.front() = true;
    }
    return materialSlots.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) {
    SetSharedMaterial(std::move(value));
    // The caller's material counts as this renderer's own, so material() returns it without
    // cloning. The call above ensures that a first slot exists.
    isInstanced.front() = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (materialSlots.empty())
        material();
    for (std::size_t i = 0; i < materialSlots.size(); ++i) {
        if (isInstanced[i])
            continue;
        const std::shared_ptr<Material>& shared = materialSlots[i];
        auto copy = shared ? std::make_shared<Material>(*shared) : DefaultMaterial();
        copy->name = (shared ? shared->name : copy->name) + " (Instance)";
        materialSlots[i] = std::move(copy);
        isInstanced[i] = true;
    }
    return materialSlots;
}

std::shared_ptr<Material> Renderer::DefaultMaterial() const {
    return Material::Create("Standard", "Default");
}

const Material& Renderer::MaterialAt(std::size_t index) const {
    if (index < materialSlots.size() && materialSlots[index])
        return *materialSlots[index];
    // An index out of range or a null slot gets a default material, built once and kept outside
    // the slots, so sharedMaterial() still reports null.
    if (!fallback)
        fallback = DefaultMaterial();
    return *fallback;
}

} // namespace engine
