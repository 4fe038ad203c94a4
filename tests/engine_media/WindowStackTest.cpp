/*
 * Taps the same four points after each change to a WindowStack and compares running totals, to see
 * who receives input: the HUD button, either window or an object in the world. While a window is
 * open only the top one may gain a count; once the stack is empty the HUD and the world get their
 * taps again. The counts are never reset, so each expected set builds on the one before.
 */
#include "TestScene.h"

#include "engine/SceneObject.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WindowStack.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Engine;
using namespace MediaTest;

namespace {

// Counts presses that get through to the world and marks them as used. taps must be set before the
// first press.
class WorldTap : public Component {
public:
    int* taps = nullptr;
    void OnPointerDown(PointerEvent& e) override {
        ++*taps;
        e.used = true;
    }
};

// A button of `size` centred on a screen point, counting its clicks under `name`.
SceneObject& ClickCounter(Scene& sc, Transform& parent, const std::string& name, Vector2 centre, Vector2 size,
                          std::map<std::string, int>& clicks) {
    SceneObject& o = sc.CreateObject(name, &parent);
    auto& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.size = size;
    o.GetTransform().SetLocalPosition({centre.x, centre.y, 0});
    o.AddComponent<Image>();
    // name is copied because the caller's string may be a temporary that is gone after this call;
    // clicks is held by reference and must outlive the button.
    o.AddComponent<Button>().onClick.AddListener([&clicks, name] { ++clicks[name]; });
    return o;
}

} // namespace

TEST(WindowStack, TopWindowAloneGetsInput) {
    Harness h;
    Scene& sc = h.Sc();
    Input& in = h.Md().GetInput();
    std::map<std::string, int> clicks;
    int worldTaps = 0;

    SceneObject& cam = sc.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    SceneObject& skittle = sc.CreateObject("Skittle");
    skittle.AddComponent<BoxCollider2D>().size = {2, 2};
    skittle.AddComponent<WorldTap>().taps = &worldTaps;

    SceneObject& hud = sc.CreateObject("HUD");
    hud.AddComponent<UICanvas>();
    hud.AddComponent<UIRect>().Stretch();
    ClickCounter(sc, hud.GetTransform(), "Hud", {100, 1800}, {150, 100}, clicks);

    SceneObject& windowsRoot = sc.CreateObject("[Windows]");
    windowsRoot.AddComponent<UICanvas>().sortingOrder = 500;
    auto& stack = windowsRoot.AddComponent<WindowStack>();
    // Two windows side by side, so that a press on one is not covered by the other.
    SceneObject& left = ClickCounter(sc, windowsRoot.GetTransform(), "Left", {300, 400}, {300, 300}, clicks);
    // Starts under the HUD, unlike the left one, so that opening it also tests the move to the
    // stack.
    SceneObject& right = ClickCounter(sc, hud.GetTransform(), "Right", {800, 400}, {300, 300}, clicks);
    left.SetActive(false);
    right.SetActive(false);

    auto tapAll = [&] {
        // In order: the HUD button, the left window, the right window and the skittle in the
        // middle of the screen. The last point lies outside both windows, which span x from 150 to
        // 450 and from 650 to 950, so only the stack can keep that tap from the world.
        for (Vector2 p : {Vector2{100, 1800}, Vector2{300, 400}, Vector2{800, 400}, Vector2{540, 960}}) {
            in.PointerDown(p);
            in.PointerUp(p);
            h.Steps(1);
        }
    };
    struct Expect {
        int hud, left, right, world;
    };
    auto check = [&](Expect e, const char* when) {
        EXPECT_EQ(clicks["Hud"], e.hud) << when;
        EXPECT_EQ(clicks["Left"], e.left) << when;
        EXPECT_EQ(clicks["Right"], e.right) << when;
        EXPECT_EQ(worldTaps, e.world) << when;
    };

    tapAll();
    check({1, 0, 0, 1}, "no window");
    stack.Open(left);
    stack.Open(right); // moved under the stack from the HUD
    EXPECT_EQ(&right.GetTransform().Parent()->Object(), &windowsRoot);
    EXPECT_EQ(stack.Top(), &right);
    tapAll();
    // Only the right window's count has risen; the taps on the HUD, the left window and the
    // skittle went nowhere.
    check({1, 0, 1, 1}, "right on top");
    stack.BringToFront(left);
    EXPECT_EQ(stack.Top(), &left);
    tapAll();
    check({1, 1, 1, 1}, "left brought to front");
    stack.Hide(left);
    EXPECT_FALSE(left.ActiveSelf());
    EXPECT_EQ(stack.Top(), &right);
    tapAll();
    // With the left window hidden the right one is on top again without being reopened, and its
    // count goes from 1 to 2.
    check({1, 1, 2, 1}, "left hidden");
    // Destroyed by its owner: it leaves the stack and the shade with it.
    sc.Destroy(right);
    // The stack was not told of this through Hide; after these steps it must have dropped the
    // window by itself. right is not to be used from here on.
    h.Steps(2);
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_EQ(stack.Count(), 0u);
    tapAll();
    check({2, 1, 2, 2}, "all closed");
}
