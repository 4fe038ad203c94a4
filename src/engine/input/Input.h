#pragma once

#include "engine/Vector.h"

#include <SDL2/SDL.h>

#include <array>
#include <string>
#include <vector>

namespace Engine {

enum class Key { Space, Return, L, Escape, Home, Backspace, Delete, Left, Right, V, Count };

// Keyboard and pointer state of the current frame, fed from SDL events (or injected by tests).
// A focused text field owns the keyboard: the game's key queries read nothing while it has focus
// (for the whole frame in which it had it), and a key that went down then counts for the game
// only after it was let go. The field reads the keys through `EditKeyDown`.
class Input {
public:
    bool GetKey(Key k) const { return !keysOwned && gameHeld[Index(k)]; }
    bool GetKeyDown(Key k) const { return !keysOwned && down[Index(k)]; }
    bool GetKeyUp(Key k) const { return !keysOwned && up[Index(k)]; }
    // Held now, or pressed and let go within this frame (a script's key press).
    bool GetKeyOrPress(Key k) const { return GetKey(k) || GetKeyDown(k); }
    bool Ctrl() const { return ctrl; }

    // For the focused text field: focus gives it the keyboard at once; blur gives it back from
    // the next frame on, so the key that ended the edit does nothing else.
    void SetTextEntry(bool on);
    bool TextEntry() const { return textEntry; }
    bool EditKeyDown(Key k) const { return down[Index(k)]; }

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
    // Down and up at one point, as a quick tap.
    void Tap(Vector2 p, int id = 0) {
        PointerDown(p, id);
        PointerUp(p, id);
    }
    void Typed(const std::string& utf8);

    // Forgets last frame's edges, then applies everything queued.
    void BeginFrame();

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kKeys> gameHeld{}; // held since a down edge the game saw
    bool ctrl = false;
    bool textEntry = false, keysOwned = false;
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
