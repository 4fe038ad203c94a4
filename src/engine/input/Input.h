#pragma once

#include "engine/Vector.h"

#include <SDL2/SDL.h>

#include <array>
#include <string>
#include <vector>

namespace Engine {

enum class Key { Space, Return, L, Escape, Home, Backspace, Delete, Left, Right, V, Count };

// Keyboard and pointer state of the current frame, fed from SDL events (or injected by tests).
class Input {
public:
    bool GetKey(Key k) const { return held[Index(k)]; }
    bool GetKeyDown(Key k) const { return down[Index(k)]; }
    bool GetKeyUp(Key k) const { return up[Index(k)]; }
    bool Ctrl() const { return ctrl; }

    // Primary pointer (left mouse button or first finger), design pixels, y up.
    bool PointerHeld() const { return pointerHeld; }
    bool PointerWentDown() const { return pointerDown; }
    bool PointerWentUp() const { return pointerUp; }
    Vector2 PointerPosition() const { return pointerPosition; }
    // Text typed this frame (UTF-8), for focused text fields.
    const std::string& TypedText() const { return typed; }

    struct PointerChange {
        enum class Kind { Down, Move, Up } kind;
        Vector2 position;
        int pointerId = 0;
    };
    const std::vector<PointerChange>& PointerChanges() const { return changes; }

    // Called at the start of each frame's event stage.
    void BeginFrame();
    void KeyChanged(SDL_Scancode code, bool pressed, bool ctrlHeld = false);
    void PressKey(Key k, bool pressed); // tests
    void PointerDown(Vector2 p, int id = 0);
    void PointerMove(Vector2 p, int id = 0);
    void PointerUp(Vector2 p, int id = 0);
    void Typed(const std::string& utf8) { typed += utf8; }

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    std::array<bool, kKeys> held{}, down{}, up{};
    bool ctrl = false;
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    Vector2 pointerPosition;
    std::string typed;
    std::vector<PointerChange> changes;
};

} // namespace Engine
