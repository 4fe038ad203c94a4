#pragma once

#include "engine/render/RendererTexture.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace Engine {

// Text in a UI rectangle. The rendered picture is kept until something that shapes it changes;
// alpha alone (fades) never re-renders.
class Label : public Graphic {
public:
    int fontSize = 40;
    bool bold = false;
    bool richText = true;
    bool wrap = false;
    HorizontalAlign alignment = HorizontalAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool autoSize = false; // shrink or grow between minSize and maxSize to fit the rectangle
    int minSize = 10, maxSize = 72;

    Label() { raycastTarget = false; }
    // Copies into the label's own string, reusing its capacity; the same text changes nothing.
    void SetText(std::string_view text) {
        if (this->text != text) this->text.assign(text);
    }
    const std::string& Text() const { return text; }
    // The size the text wants at fontSize (unwrapped unless wrap is on).
    Vector2 PreferredSize();
    // The font size of the last render (after auto sizing).
    int RenderedFontSize() const { return renderedSize; }

    void Draw(UIDrawContext& ctx) override;

private:
    std::string text;
    struct Key {
        std::string text;
        int size = 0, minSize = 0, maxSize = 0;
        bool bold = false, richText = false, wrap = false, autoSize = false;
        HorizontalAlign align = HorizontalAlign::Left;
        std::uint8_t r = 0, g = 0, b = 0;
        float boxWidth = 0, boxHeight = 0;
        bool operator==(const Key&) const = default;
    };
    Key cachedKey;
    bool cached = false;
    SurfacePtr surface;
    RendererTexture texture;
    int renderedSize = 0;
    TextStyle Style(int size) const;
};

} // namespace Engine
