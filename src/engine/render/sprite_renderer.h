#pragma once

#include "engine/math/color.h"
#include "engine/render/renderer.h"

#include <memory>

namespace engine {

struct Sprite;

// Draws a sprite in the world on its object's xy plane (facing -z), at the
// sprite's world size, anchored at its pivot and tinted by color. Unlit; its
// material decides the blending ("Additive" for glows). Both sides show.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void Render(WorldDrawer& drawer, const LightingEnvironment& env) override;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;
};

} // namespace engine
