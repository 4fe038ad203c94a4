/*
 * Gathers input as it arrives and turns it into the state of one frame. The key, text and pointer
 * methods only append to one shared queue; BeginFrame drops the previous frame's edges and runs
 * the queue through Apply in arrival order. Key and pointer state therefore changes only there,
 * while SetTextEntry(true) hides the keys from the game at once.
 */
#include "engine/input/Input.h"

namespace Engine {

namespace {

// Returns false and leaves out unset for a scancode without a Key. Scancodes that map to the same
// Key also share its held flag and edges.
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

void Input::SetTextEntry(bool on) {
    textEntry = on;
    if (on) keysOwned = true;
}

void Input::BeginFrame() {
    keysOwned = textEntry;
    down.fill(false);
    up.fill(false);
    pointerDown = pointerUp = false;
    typed.clear();
    changes.clear();
    // The swap empties the queue before anything is applied, so an entry counts in one frame only.
    std::vector<Queued> now;
    now.swap(queue);
    for (const Queued& q : now)
        Apply(q);
}

void Input::Apply(const Queued& q) {
    switch (q.kind) {
    case Queued::Kind::Key: {
        ctrl = q.ctrl;
        size_t i = Index(q.key);
        // A repeated press of a held key makes no new edge. Press and release within one frame
        // leave both down and up set, with held false.
        if (q.pressed && !held[i]) {
            down[i] = true;
            // A press made while a text field owns the keys stays false here, so GetKey ignores
            // that key even after the blur, until it is pressed anew.
            gameHeld[i] = !keysOwned;
        }
        if (!q.pressed && held[i]) up[i] = true;
        held[i] = q.pressed;
        if (!q.pressed) gameHeld[i] = false;
        break;
    }
    case Queued::Kind::Text:
        typed += q.text;
        break;
    case Queued::Kind::Pointer: {
        const PointerChange& c = q.pointer;
        // Other pointers show up only in changes.
        if (c.pointerId == 0) {
            pointerPosition = c.position;
            if (c.kind == PointerChange::Kind::Down) pointerHeld = pointerDown = true;
            if (c.kind == PointerChange::Kind::Up) {
                pointerHeld = false;
                pointerUp = true;
            }
        }
        changes.push_back(c);
        break;
    }
    }
}

void Input::PressKey(Key k, bool pressed) {
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = k;
    q.pressed = pressed;
    // Apply overwrites ctrl with the entry's value, so this passes on the current one.
    q.ctrl = ctrl;
    queue.push_back(std::move(q));
}

void Input::KeyChanged(SDL_Scancode code, bool pressed, bool ctrlHeld) {
    Key k;
    if (!KeyOf(code, k)) return;
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = k;
    q.pressed = pressed;
    q.ctrl = ctrlHeld;
    queue.push_back(std::move(q));
}

void Input::Typed(const std::string& utf8) {
    Queued q;
    q.kind = Queued::Kind::Text;
    q.text = utf8;
    queue.push_back(std::move(q));
}

void Input::PointerDown(Vector2 p, int id) {
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.pointer = {PointerChange::Kind::Down, p, id};
    queue.push_back(std::move(q));
}

void Input::PointerMove(Vector2 p, int id) {
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.pointer = {PointerChange::Kind::Move, p, id};
    queue.push_back(std::move(q));
}

// The release carries its own position, so pointerPosition ends at the lift point even without a
// move before it.
void Input::PointerUp(Vector2 p, int id) {
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.pointer = {PointerChange::Kind::Up, p, id};
    queue.push_back(std::move(q));
}

} // namespace Engine
