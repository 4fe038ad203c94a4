#pragma once
// What a player sees of a UI tree, in draw order, and which controls something else covers.
//
// A control is a shown, usable button, or anything the caller adds (a thrower, a sign). An element
// covers it when it draws later, is visible (not clear, not faded out), overlaps it by more than
// `slack` window pixels both ways, and belongs to another module: the module of an element is the
// lowest object at or above it whose parent draws nothing (a window, a lane's button, the top bar).
// A full-screen element that takes the pointer (a window's shade) hides everything drawn before
// it, so only what lies over the top-most shade is checked. Full-screen pictures that take no
// pointer (the rush glow) and the flying texts (which take no pointer and go in a second) cover
// nothing; the flying texts are checked against each other instead, as they must stay readable.
#include <optional>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "engine/ui/UIRect.h"

namespace Engine {
class Media;
class SceneObject;
} // namespace Engine

namespace GameTest {

struct LayoutItem {
    Engine::SceneObject* object = nullptr;
    Engine::ScreenRect rect; // design pixels, y up
    std::string name;
    Engine::SceneObject* owner = nullptr;
};

struct LayoutFinding {
    std::string control, cover;
    Engine::ScreenRect overlap; // window pixels
};

class LayoutProbe {
public:
    // `window` is the window's size in pixels; design rectangles scale to it.
    LayoutProbe(Engine::Media& media, Engine::Vector2 window, float slack = 3.0f);

    // A world object's pictures on screen (through the main camera), as a control; what lies
    // under `owner` (its lane's buttons) belongs with it.
    void AddWorldControl(Engine::SceneObject& object, const std::string& name,
                         Engine::SceneObject* owner = nullptr);
    // A UI object as a control, shown or not as the tree says.
    void AddControl(Engine::SceneObject& object);
    // The part of the screen the lanes show in (below the top bar): scrolled content and world
    // controls are seen only there, and a control less than half in it counts as scrolled away.
    void SetViewport(const Engine::ScreenRect& rect) { viewport = rect; }
    // What lies over a control on purpose (a hint's hand pointing at it) covers nothing.
    void Ignore(Engine::SceneObject& object);

    std::vector<LayoutFinding> Findings();
    static std::string Describe(const std::vector<LayoutFinding>& findings);

private:
    struct Drawn {
        Engine::SceneObject* object;
        Engine::ScreenRect rect;
        bool fullScreen, shade, flying, scrolled;
    };
    void Walk(Engine::SceneObject& object, float alpha, bool clipped, Engine::ScreenRect clip, bool flying);
    Engine::ScreenRect ToWindow(const Engine::ScreenRect& r) const;
    bool Overlaps(const Engine::ScreenRect& a, const Engine::ScreenRect& b, Engine::ScreenRect& both) const;

    Engine::Media& media;
    Engine::Vector2 window;
    float slack;
    std::vector<Drawn> drawn;
    std::vector<LayoutItem> extraControls; // world controls, drawn under every UI tree
    std::vector<Engine::SceneObject*> extraUi, ignored;
    std::optional<Engine::ScreenRect> viewport;
    bool Seen(const Engine::ScreenRect& whole, Engine::ScreenRect& part) const;
};

// The object's path from its root, for messages.
std::string PathOf(const Engine::SceneObject& object);

} // namespace GameTest
