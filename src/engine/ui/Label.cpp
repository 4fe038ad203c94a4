/*
 * Renders text to a surface once and draws it as a textured rectangle each frame. Draw builds a
 * key from what shapes the picture and renders again only when it differs from the cached one.
 * Placement, scale and alpha are applied afterwards, so moving or fading a label reuses the same
 * picture.
 */
#include "engine/ui/Label.h"

#include <algorithm>

namespace Engine {

TextStyle Label::Style(int size) const {
    TextStyle s;
    s.size = size;
    // Rendered opaque; the real alpha comes in through the tint in Draw.
    s.color = color.WithAlpha(1.0f);
    s.bold = bold;
    s.richText = richText;
    s.align = alignment;
    return s;
}

Vector2 Label::PreferredSize() {
    TextStyle s = Style(fontSize);
    if (wrap) s.maxWidth = Rect().Rect().width;
    auto m = TextRenderer::Shared().Measure(text, s);
    return {static_cast<float>(m.width), static_cast<float>(m.height)};
}

void Label::Draw(UIDrawContext& ctx) {
    ScreenRect r = Rect().Rect();
    // The box size counts only where it affects the result, so resizing the rectangle of a
    // fixed-size, unwrapped label keeps its picture.
    Key key{text,
            fontSize,
            minSize,
            maxSize,
            bold,
            richText,
            wrap,
            autoSize,
            alignment,
            color.R8(),
            color.G8(),
            color.B8(),
            (wrap || autoSize) ? r.width : 0.0f,
            autoSize ? r.height : 0.0f};
    if (!cached || !(key == cachedKey)) {
        TextRenderer& tr = TextRenderer::Shared();
        TextStyle style = Style(fontSize);
        if (wrap) style.maxWidth = r.width;
        if (autoSize) style.size = tr.FitSize(text, style, r.width, r.height, minSize, maxSize);
        renderedSize = style.size;
        surface = text.empty() ? nullptr : tr.Render(text, style);
        // The texture belongs to the previous surface and has to go before the new one is drawn.
        texture.Drop();
        cachedKey = std::move(key);
        cached = true;
    }
    // Empty text is cached as a null surface.
    if (!surface) return;
    Vector2 scale = Rect().Scale();
    float w = static_cast<float>(surface->w) * scale.x, h = static_cast<float>(surface->h) * scale.y;
    // With a box at x 10, 200 wide, and text 80 wide: left gives 10, centre 70, right 130.
    float x = alignment == HorizontalAlign::Left     ? r.x
              : alignment == HorizontalAlign::Center ? r.x + (r.width - w) * 0.5f
                                                     : r.x + r.width - w;
    float y = verticalAlignment == VerticalAlign::Top      ? r.Top() - h
              : verticalAlignment == VerticalAlign::Middle ? r.y + (r.height - h) * 0.5f
                                                           : r.y;
    DrawItem item;
    item.texture = texture.For(ctx.renderer, surface.get());
    item.dest = UIDrawContext::ToSdl({std::round(x), std::round(y), std::round(w), std::round(h)});
    item.tint = Color(1, 1, 1, color.a * ctx.alpha);
    item.clip = ctx.clip;
    ctx.list->Add(std::move(item));
}

} // namespace Engine
