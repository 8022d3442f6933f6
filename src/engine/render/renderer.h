#pragma once

#include "engine/objects/component.h"
#include "engine/render/material.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WorldDrawer;
struct LightingEnvironment;

// Whether a renderer's object casts shadows. Kept for content that sets it;
// this renderer draws no shadows.
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of everything drawn in the world. Each frame every camera asks each
// enabled renderer whose object is active in the hierarchy to add its
// triangles. The sorting layer (by name, see SortingLayer) and then
// sortingOrder order renderers before depth does (lower first).
//
// Materials: sharedMaterials are shared with other renderers (changing one
// changes them all). material()/materials() give this renderer its own copies
// on first use, named "<name> (Instance)", and from then on return those.
class Renderer : public Component {
public:
    bool enabled = true;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;

    // True when enabled and the object is active in the hierarchy.
    bool isDrawn() const;
    // The drawing position of sortingLayerName (see SortingLayer), looked up
    // again only when the name or the layer list changes.
    int sortingLayerValue() const;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> value);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materialSlots; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> values);

    // This renderer's own copy of the first material (created from the shared
    // one on first use; a new one when there is none).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> value);
    const std::vector<std::shared_ptr<Material>>& materials();

    // Adds this renderer's triangles for one camera.
    virtual void Render(WorldDrawer& drawer, const LightingEnvironment& env) = 0;

protected:
    Renderer() { MarkKind(ComponentKind::Renderer); }
    Renderer(const Renderer& other);
    // The material drawn when none is set.
    virtual std::shared_ptr<Material> DefaultMaterial() const;
    // The material of slot index, or the default.
    const Material& MaterialAt(std::size_t index) const;

private:
    std::vector<std::shared_ptr<Material>> materialSlots;
    std::vector<bool> isInstanced;
    mutable std::shared_ptr<Material> fallback;
    mutable std::string resolvedLayerName;
    mutable int resolvedLayerValue = 0;
    mutable std::uint32_t resolvedLayerGeneration = 0;
    mutable bool isLayerResolved = false;
};

} // namespace engine
