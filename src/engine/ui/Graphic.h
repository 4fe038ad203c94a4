#pragma once

#include "engine/Component.h"
#include "engine/art/Color.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIRect.h"

#include <optional>

namespace Engine {

struct UIDrawContext {
    SDL_Renderer* renderer = nullptr;
    DrawList* list = nullptr;
    float alpha = 1.0f;                          // group faders above multiply in
    std::optional<SDL_Rect> clip;                // scroll views above clip
    static SDL_FRect ToSdl(const ScreenRect& r); // y-up design rect to SDL's y-down
    static SDL_Rect ToSdlClip(const ScreenRect& r);
};

// Anything a UI tree draws; raycast targets receive pointer events.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    UIRect& Rect();
    virtual void Draw(UIDrawContext& ctx) = 0;

protected:
    UIRect* rect = nullptr;
};

} // namespace Engine
