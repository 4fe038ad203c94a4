#pragma once
// A real SDL window on SDL's dummy video driver, and input pushed into SDL's event queue the way
// a device delivers it: in window points. The conversion back from design pixels is worked out
// here on its own (scale to fit, centred), so a fault in the engine's conversion shows.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Vector.h"
#include "engine/media/Media.h"
#include "engine/render/Display.h"

namespace TestSupport {

// SDL_VIDEODRIVER=dummy while it lives (the display refuses the dummy driver unless asked for it).
class DummyVideo {
public:
    DummyVideo() {
        if (const char* was = std::getenv("SDL_VIDEODRIVER")) saved = was;
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        if (saved)
            ::setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
    }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;

private:
    std::optional<std::string> saved;
};

class WindowEvents {
public:
    // Opens the media layer's window and gives it this size in window points.
    WindowEvents(Engine::Media& media, int width, int height) : media(media) {
        media.SetOutput(Engine::MediaOptions::Output::Window);
        window = media.GetDisplay()->Window();
        SDL_SetWindowSize(window, width, height);
        SDL_PumpEvents();
    }

    // Where a screen point (design pixels, y up) is drawn in the window.
    Engine::Vector2 ToWindow(Engine::Vector2 screen) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const float scale = std::min(w / 1080.0f, h / 1920.0f);
        const float left = (w - 1080 * scale) / 2, top = (h - 1920 * scale) / 2;
        return {left + screen.x * scale, top + (1920 - screen.y) * scale};
    }

    void Button(Uint32 type, Engine::Vector2 screen) {
        const Engine::Vector2 p = ToWindow(screen);
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(p.y);
        SDL_PushEvent(&e);
    }
    void Motion(Engine::Vector2 screen) {
        const Engine::Vector2 p = ToWindow(screen);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = static_cast<Sint32>(p.x);
        e.motion.y = static_cast<Sint32>(p.y);
        SDL_PushEvent(&e);
    }
    void Finger(Uint32 type, Engine::Vector2 screen, SDL_FingerID id = 7) {
        const Engine::Vector2 p = ToWindow(screen);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.windowID = SDL_GetWindowID(window);
        e.tfinger.x = p.x / static_cast<float>(w);
        e.tfinger.y = p.y / static_cast<float>(h);
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
    }
    void Wheel(Engine::Vector2 screen, int notches) {
        const Engine::Vector2 p = ToWindow(screen);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window);
        e.wheel.y = notches;
        e.wheel.preciseY = static_cast<float>(notches);
        e.wheel.mouseX = static_cast<Sint32>(p.x);
        e.wheel.mouseY = static_cast<Sint32>(p.y);
        SDL_PushEvent(&e);
    }
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    void Press(SDL_Scancode code) {
        Key(code, true);
        Key(code, false);
    }
    // What a keyboard sends for text: the key, the text it typed, the key let go.
    void Type(const std::string& text) {
        for (char c : text) {
            const SDL_Scancode code = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(c));
            Key(code, true);
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.windowID = SDL_GetWindowID(window);
            e.text.text[0] = c;
            SDL_PushEvent(&e);
            Key(code, false);
        }
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    Engine::Media& media;
    SDL_Window* window = nullptr;
};

} // namespace TestSupport
