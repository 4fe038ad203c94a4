/*
 * Drains SDL's event queue and sorts each event to its receiver. Keys, text and pointer changes
 * are queued in Input, and Media calls Input::BeginFrame right after Poll so that they take effect
 * in the same frame. Quit, focus, pause and wheel events act at once, during the loop.
 */
#include "engine/input/PlatformEvents.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/input/EventRouter.h"
#include "engine/media/Media.h"
#include "engine/render/Display.h"
#include "engine/ui/ScrollView.h"

#include <SDL2/SDL.h>

namespace Engine {

void PlatformEvents::Poll(Media& media) {
    Display* display = media.GetDisplay();
    // An off-screen display returns here too, leaving SDL's queue unread.
    if (!display || !display->IsWindow()) return;
    Runtime& runtime = media.GetRuntime();
    Input& input = media.GetInput();
    SDL_Event ev;
    auto design = [display](int x, int y) {
        float dx = 0, dy = 0;
        display->WindowToDesign(x, y, dx, dy);
        // Flips y to point up: a dy of 0 becomes kDesignHeight.
        return Vector2{dx, static_cast<float>(Display::kDesignHeight) - dy};
    };
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            quitRequested = true;
            runtime.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime.GetApplication().RaiseFocus(true);
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime.GetApplication().RaiseFocus(false);
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) runtime.GetApplication().RaisePause(true);
            if (ev.window.event == SDL_WINDOWEVENT_RESTORED) runtime.GetApplication().RaisePause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            input.KeyChanged(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN,
                             (ev.key.keysym.mod & KMOD_CTRL) != 0);
            break;
        case SDL_TEXTINPUT:
            input.Typed(ev.text.text);
            break;
        // Touches arrive as synthesised mouse events too; the mouse path serves both.
        case SDL_MOUSEBUTTONDOWN:
            // No id is passed, so the mouse is pointer 0, the primary one.
            if (ev.button.button == SDL_BUTTON_LEFT) input.PointerDown(design(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT) input.PointerUp(design(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Queued even with no button held; EventRouter::Process ignores moves of a pointer
            // that is not pressed.
            input.PointerMove(design(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            Vector2 at = design(mx, my);
            // Goes from the topmost hit down and scrolls the first ScrollView found on a hit or
            // its parents. Hits without one are passed over, and the break keeps a single wheel
            // step from scrolling several views.
            for (const auto& h : media.Events().HitTest(at)) {
                SceneObject* o = h.get();
                ScrollView* sv = o ? o->GetComponentInParent<ScrollView>() : nullptr;
                if (sv) {
                    sv->Scroll(static_cast<float>(ev.wheel.y));
                    break;
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace Engine
