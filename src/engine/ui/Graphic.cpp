/*
 * Converts y-up design rectangles to SDL's y-down ones and gives each graphic its UIRect.
 */
#include "engine/ui/Graphic.h"

#include "engine/SceneObject.h"
#include "engine/render/Display.h"

#include <cmath>

namespace Engine {

SDL_FRect UIDrawContext::ToSdl(const ScreenRect& r) {
    // Whole pixels: native-size pictures then take SDL's plain blit instead of the scaling one.
    float top = static_cast<float>(Display::kDesignHeight) - r.y - r.height;
    return {std::round(r.x), std::round(top), std::round(r.width), std::round(r.height)};
}

SDL_Rect UIDrawContext::ToSdlClip(const ScreenRect& r) {
    // Starts from the rounded rectangle, so clip edges fall on the same pixels as the edges of
    // drawn pictures.
    SDL_FRect f = ToSdl(r);
    int x0 = static_cast<int>(std::floor(f.x)), y0 = static_cast<int>(std::floor(f.y));
    int x1 = static_cast<int>(std::ceil(f.x + f.w)), y1 = static_cast<int>(std::ceil(f.y + f.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

UIRect& Graphic::Rect() {
    // Looked up once and then cached; a missing UIRect is added, so callers always get a valid
    // reference.
    if (!rect) {
        rect = GetComponent<UIRect>();
        if (!rect) rect = &GameObject().AddComponent<UIRect>();
    }
    return *rect;
}

} // namespace Engine
