/*
 * Drains SDL's event queue once per Poll and sorts the events by who handles them. Keys, text and
 * pointers are only queued in Input and show up at its next BeginFrame, whereas quit, focus,
 * pause, fullscreen and the wheel act at once, inside the loop. Two things last from one Poll to
 * the next: which finger holds which pointer number, and whether the window has paused the game.
 */
#include "engine/input/PlatformEvents.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/input/EventRouter.h"
#include "engine/media/Media.h"
#include "engine/render/Display.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"

#include <SDL2/SDL.h>

#include <stdexcept>

namespace Engine {

namespace {

// The wheel scrolls the scroll view under the pointer, unless other UI lies on top there (a
// window's shade, a button): what covers the lanes takes the wheel as it takes a tap.
void Wheel(Media& media, Vector2 at, float amount) {
    // Hits come topmost first, so the first live UI object decides: the wheel goes to the scroll
    // view among it and its parents, or nowhere if there is none. The return keeps the search from
    // reaching UI further down.
    for (const auto& h : media.Events().HitTest(at)) {
        SceneObject* o = h.get();
        if (!o || !o->GetComponent<UIRect>()) continue; // world colliders lie under all UI
        if (ScrollView* sv = o->GetComponentInParent<ScrollView>()) sv->Scroll(amount);
        return;
    }
}

} // namespace

// Maps an SDL finger to a small pointer number that stays the same until the finger lifts. With
// fingers 0 and 1 down, lifting the first frees 0 for the next finger while the other stays 1.
// Slots are emptied but not erased, since erasing one would renumber the fingers after it. An
// unknown finger gets -1 unless it is just going down.
int PlatformEvents::FingerPointer(SDL_FingerID finger, bool down) {
    for (std::size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] && *fingers[i] == finger) return static_cast<int>(i);
    if (!down) return -1;
    // The lowest free number, so that a lone finger is the primary pointer (0) as the mouse is.
    for (std::size_t i = 0; i < fingers.size(); ++i)
        if (!fingers[i]) {
            fingers[i] = finger;
            return static_cast<int>(i);
        }
    fingers.emplace_back(finger);
    return static_cast<int>(fingers.size() - 1);
}

void PlatformEvents::Minimised(Application& app, bool minimised) {
    // SDL reports a restore after a maximise too; only the way back from a minimise resumes.
    if (minimised == pausedByWindow) return;
    // The flag makes pause and resume alternate: a second minimise, or a window shown without
    // having been minimised, raises nothing.
    pausedByWindow = minimised;
    app.RaisePause(minimised);
}

void PlatformEvents::Poll(Media& media) {
    Display* display = media.GetDisplay();
    if (!display || !display->IsWindow()) return;
    Runtime& runtime = media.GetRuntime();
    Application& app = runtime.GetApplication();
    Input& input = media.GetInput();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            quitRequested = true;
            // The loop goes on after a quit request, so the events behind it are still handled.
            runtime.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                app.RaiseFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                app.RaiseFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Minimised(app, true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                Minimised(app, false);
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                display->NoteWindowChanged();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F11 is used up here, press and release alike, and does not reach the input queue.
            // Key repeats are skipped, or holding the key would keep flipping the mode. A
            // runtime_error from the switch is logged as a warning and the loop carries on.
            if (ev.key.keysym.scancode == SDL_SCANCODE_F11) {
                if (ev.type == SDL_KEYDOWN && !ev.key.repeat) try {
                        display->SetFullscreen(!display->Fullscreen());
                    } catch (const std::runtime_error& e) {
                        EngineLog::Warning(e.what());
                    }
                break;
            }
            // Repeats are passed on here; Input makes no new edge for a key it already holds.
            input.KeyChanged(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN,
                             (ev.key.keysym.mod & KMOD_CTRL) != 0);
            break;
        case SDL_TEXTINPUT:
            input.Typed(ev.text.text);
            break;
        // Fingers come as their own events; SDL's mouse copies of them would press twice.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a pointer, under the default id 0, which a lone finger
            // gets too.
            if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) break;
            if (ev.type == SDL_MOUSEBUTTONDOWN)
                input.PointerDown(display->WindowToScreen(static_cast<float>(ev.button.x),
                                                          static_cast<float>(ev.button.y)));
            else
                input.PointerUp(display->WindowToScreen(static_cast<float>(ev.button.x),
                                                        static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            input.PointerMove(
                display->WindowToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break; // the mouse's own copies
            const int id = FingerPointer(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
            // A move or lift from a finger whose press was not seen has no number and is dropped.
            if (id < 0) break;
            int w = 0, h = 0;
            // Scaling by the window size gives the same coordinates the mouse events use: at a
            // width of 800, a finger at 0.25 lies at 200.
            SDL_GetWindowSize(display->Window(), &w, &h);
            // Finger positions are fractions of the window.
            const Vector2 at = display->WindowToScreen(ev.tfinger.x * static_cast<float>(w),
                                                       ev.tfinger.y * static_cast<float>(h));
            if (ev.type == SDL_FINGERDOWN) input.PointerDown(at, id);
            if (ev.type == SDL_FINGERMOTION) input.PointerMove(at, id);
            if (ev.type == SDL_FINGERUP) {
                input.PointerUp(at, id);
                // The number is freed only after the release is queued under it. A finger landing
                // later in the same Poll may reuse it, and the queue still holds the release
                // before the new press.
                fingers[static_cast<std::size_t>(id)].reset();
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports the opposite sign, so negating it gives both settings the
            // same scroll direction. preciseY keeps the fractions of a notch that smooth wheels
            // and touchpads send.
            const float notches =
                ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.preciseY : ev.wheel.preciseY;
            Wheel(media,
                  display->WindowToScreen(static_cast<float>(ev.wheel.mouseX),
                                          static_cast<float>(ev.wheel.mouseY)),
                  notches);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace Engine
