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

    // What happened since the last frame, queued (from SDL or from tests) and applied together
    // at the start of the next frame's event stage.
    void KeyChanged(SDL_Scancode code, bool pressed, bool ctrlHeld = false);
    void PressKey(Key k, bool pressed);
    void PointerDown(Vector2 p, int id = 0);
    void PointerMove(Vector2 p, int id = 0);
    void PointerUp(Vector2 p, int id = 0);
    void Typed(const std::string& utf8);

    // Forgets last frame's edges, then applies everything queued.
    void BeginFrame();

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    std::array<bool, kKeys> held{}, down{}, up{};
    bool ctrl = false;
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    Vector2 pointerPosition;
    std::string typed;
    std::vector<PointerChange> changes;

    struct Queued {
        enum class Kind { Key, Pointer, Text } kind = Kind::Key;
        Key key = Key::Space;
        bool pressed = false, ctrl = false;
        PointerChange pointer{PointerChange::Kind::Move, {}, 0};
        std::string text;
    };
    std::vector<Queued> queue;
    void Apply(const Queued& q);
};

} // namespace Engine
