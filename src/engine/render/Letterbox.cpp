/*
 * Fits the fixed design picture into a window and turns window points back into design
 * coordinates. Fit runs first with the current sizes; WindowToScreen then applies the scale,
 * offsets and point ratios stored in the result.
 */
#include "engine/render/Letterbox.h"

#include "engine/render/Display.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    Letterbox box;
    if (outputWidth <= 0 || outputHeight <= 0) return box;
    const float w = static_cast<float>(outputWidth), h = static_cast<float>(outputHeight);
    // The smaller ratio fits both ways: a 1920 x 1080 output gives min(1.78, 0.5625) = 0.5625, so
    // offsetX is (3413.3 - 1080) / 2, rounded to 1167, and offsetY is 0.
    box.scale = std::min(w / Display::kDesignWidth, h / Display::kDesignHeight);
    // The renderer takes its viewport in whole design pixels; the conversion uses the same ones.
    box.offsetX = static_cast<int>(std::lround((w / box.scale - Display::kDesignWidth) / 2));
    box.offsetY = static_cast<int>(std::lround((h / box.scale - Display::kDesignHeight) / 2));
    if (windowWidth > 0) box.pixelsPerPointX = w / static_cast<float>(windowWidth);
    if (windowHeight > 0) box.pixelsPerPointY = h / static_cast<float>(windowHeight);
    return box;
}

Vector2 Letterbox::WindowToScreen(float windowX, float windowY) const {
    const float x = windowX * pixelsPerPointX / scale - static_cast<float>(offsetX);
    const float y = windowY * pixelsPerPointY / scale - static_cast<float>(offsetY);
    return {x, static_cast<float>(Display::kDesignHeight) - y};
}

} // namespace Engine
