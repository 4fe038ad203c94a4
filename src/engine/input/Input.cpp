#include "engine/input/Input.h"

namespace Engine {

namespace {

bool KeyOf(SDL_Scancode code, Key& out) {
    switch (code) {
    case SDL_SCANCODE_SPACE:
        out = Key::Space;
        return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        out = Key::Return;
        return true;
    case SDL_SCANCODE_L:
        out = Key::L;
        return true;
    // The phone's back button arrives as Escape on desktop.
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        out = Key::Escape;
        return true;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_AC_HOME:
        out = Key::Home;
        return true;
    case SDL_SCANCODE_BACKSPACE:
        out = Key::Backspace;
        return true;
    case SDL_SCANCODE_DELETE:
        out = Key::Delete;
        return true;
    case SDL_SCANCODE_LEFT:
        out = Key::Left;
        return true;
    case SDL_SCANCODE_RIGHT:
        out = Key::Right;
        return true;
    case SDL_SCANCODE_V:
        out = Key::V;
        return true;
    default:
        return false;
    }
}

} // namespace

void Input::BeginFrame() {
    down.fill(false);
    up.fill(false);
    pointerDown = pointerUp = false;
    typed.clear();
    changes.clear();
}

void Input::PressKey(Key k, bool pressed) {
    size_t i = Index(k);
    if (pressed && !held[i]) down[i] = true;
    if (!pressed && held[i]) up[i] = true;
    held[i] = pressed;
}

void Input::KeyChanged(SDL_Scancode code, bool pressed, bool ctrlHeld) {
    ctrl = ctrlHeld;
    Key k;
    if (KeyOf(code, k)) PressKey(k, pressed);
}

void Input::PointerDown(Vector2 p, int id) {
    if (id == 0) {
        pointerHeld = pointerDown = true;
        pointerPosition = p;
    }
    changes.push_back({PointerChange::Kind::Down, p, id});
}

void Input::PointerMove(Vector2 p, int id) {
    if (id == 0) pointerPosition = p;
    changes.push_back({PointerChange::Kind::Move, p, id});
}

void Input::PointerUp(Vector2 p, int id) {
    if (id == 0) {
        pointerHeld = false;
        pointerUp = true;
        pointerPosition = p;
    }
    changes.push_back({PointerChange::Kind::Up, p, id});
}

} // namespace Engine
