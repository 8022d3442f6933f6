#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/ui_geometry.h"

#include <memory>

namespace engine {

struct Sprite;

// A sprite (or, without one, a plain colour) in the rect.
// Simple stretches it (preserveAspect keeps its shape, centred); Sliced keeps
// the sprite's border at its size and stretches the middle; Tiled is drawn as
// Sliced; Filled shows the part fillAmount covers by fillMethod from fillOrigin.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    // Origins per method (fillOrigin values).
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;

    float fillAmount() const { return fillAmountValue; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    // Size of the sprite in canvas units, or (0, 0) without one.
    Vector2 nativeSize() const;
    // Pins the anchors together and makes the rect the sprite's size.
    void SetNativeSize() override;

    void Draw(UIDrawContext& context) override;

private:
    float fillAmountValue = 1.0f;
    UIMesh mesh;
};

} // namespace engine
