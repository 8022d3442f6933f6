#pragma once

#include "engine/math/color.h"
#include "engine/objects/behaviour.h"

namespace engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light of the world. Directional lights shine along their object's forward
// over everything; point lights (spot lights are treated as point lights) light
// lit surfaces within range and show as a soft additive glow around their
// position, sized by range and as bright as intensity. An intensity of 0 turns
// a light off.
class Light : public Behaviour {
public:
    Light() { MarkKind(ComponentKind::Light); }

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    // Glow drawn for a point light; off leaves only its light on surfaces.
    bool drawHalo = true;

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine
