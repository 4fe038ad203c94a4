#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A sprite (or a plain colour) stretched over its rectangle, optionally only partly filled.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Radial360 };
    // Horizontal: 0 fills from the left, 1 from the right. Radial: 0 bottom, 1 right, 2 top, 3 left.
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;

    void SetNativeSize();
    void Draw(UIDrawContext& ctx) override;

    // A white square for images and carets without a sprite.
    static const SpritePtr& WhiteSprite();
};

} // namespace Engine
