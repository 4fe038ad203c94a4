#include "TestScene.h"
#include "support/LaneStack.h"

#include "engine/SceneObject.h"
#include "engine/art/SpriteBaker.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace MediaTest;

namespace {

// A camera under a scrolling root, a rolling ball on a floor, a throw zone far down and a UI
// panel at the bottom of the screen.
struct World {
    WorldScrollView* scroll = nullptr;
    Camera* camera = nullptr;
    RigidBody2D* ball = nullptr;
    SceneObject* zone = nullptr;
    std::vector<std::string> swipes;
    bool zoneHit = false;
};

class ZoneProbe : public Component {
public:
    bool* hit = nullptr;
    void OnPointerDown(PointerEvent& e) override { *hit = e.IsOver("LevelThrowZone"); }
};

void Build(Harness& h, World& w) {
    Scene& sc = h.Sc();
    SceneObject& root = sc.CreateObject("[Camera]");
    w.scroll = &root.AddComponent<WorldScrollView>();
    SceneObject& cam = sc.CreateObject("Main Camera", &root.GetTransform());
    cam.SetTag("MainCamera");
    w.camera = &cam.AddComponent<Camera>();
    w.scroll->contentTop = 9.6f;
    w.scroll->SetContentHeight(4250);
    w.scroll->onBeginDrag.AddListener([&w](PointerEvent&) { w.swipes.push_back("begin"); });
    w.scroll->onDrag.AddListener([&w](PointerEvent&) { w.swipes.push_back("drag"); });
    w.scroll->onEndDrag.AddListener([&w](PointerEvent&) { w.swipes.push_back("end"); });

    SceneObject& floor = sc.CreateObject("Floor");
    floor.AddComponent<BoxCollider2D>().size = {10, 0.2f};
    SceneObject& ball = sc.CreateObject("Ball");
    ball.GetTransform().SetLocalPosition({-4, 0.36f, 0});
    w.ball = &ball.AddComponent<RigidBody2D>();
    ball.AddComponent<CircleCollider2D>().radius = 0.25f;

    w.zone = &sc.CreateObject("ThrowZone");
    w.zone->SetTag("LevelThrowZone");
    w.zone->GetTransform().SetLocalPosition({0, -25, 0});
    w.zone->AddComponent<BoxCollider2D>().size = {4, 2};
    w.zone->AddComponent<ZoneProbe>().hit = &w.zoneHit;

    SceneObject& canvas = sc.CreateObject("Canvas");
    canvas.AddComponent<UICanvas>();
    canvas.AddComponent<UIRect>().Stretch();
    SceneObject& panel = sc.CreateObject("Panel", &canvas.GetTransform());
    auto& r = panel.AddComponent<UIRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    r.size = {0, 200};
    panel.AddComponent<Image>();
    h.Steps(1);
    w.ball->SetVelocity({3, 0});
}

void DragBy(Harness& h, Vector2 from, float dy, int moves) {
    Input& in = h.Md().GetInput();
    in.PointerDown(from);
    h.Steps(1);
    for (int i = 1; i <= moves; ++i) {
        in.PointerMove({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(moves)});
        h.Steps(1);
    }
}

} // namespace

TEST(WorldScroll, DragsMoveTheCameraNotTheBodies) {
    // The same run without and with scrolling: the bodies end up bit for bit in the same place.
    std::vector<float> ballTrack[2];
    for (int scrolled = 0; scrolled < 2; ++scrolled) {
        Harness h;
        World w;
        Build(h, w);
        EXPECT_FLOAT_EQ(w.camera->GetTransform().Position().y, 0.0f); // the top of the content
        const Vector2 zoneBefore = w.camera->WorldToScreenPoint(w.zone->GetTransform().Position());
        EXPECT_FALSE(w.camera->IsOnScreen(w.zone->GetTransform().Position()));
        Input& input = h.Md().GetInput();
        for (int frame = 0; frame < 40; ++frame) {
            // Down, fifteen moves of 100 pixels up, a pause and the release.
            if (scrolled && frame == 0) input.PointerDown({540, 800});
            if (scrolled && frame >= 1 && frame <= 15)
                input.PointerMove({540, 800.0f + 100.0f * static_cast<float>(frame)});
            if (scrolled && frame == 16) input.PointerMove({540, 2320});
            if (scrolled && frame == 17) input.PointerUp({540, 2320});
            h.Steps(1);
            ballTrack[scrolled].push_back(w.ball->Position().x);
            ballTrack[scrolled].push_back(w.ball->Position().y);
        }
        if (!scrolled) continue;
        // Followed the finger, glided on after the release and stopped; what is drawn where moved
        // by exactly the scroll.
        EXPECT_GT(w.scroll->Offset(), 1500.0f);
        h.Steps(300);
        EXPECT_EQ(w.scroll->Velocity(), 0.0f);
        const float offset = w.scroll->Offset();
        const Vector2 zoneAfter = w.camera->WorldToScreenPoint(w.zone->GetTransform().Position());
        EXPECT_NEAR(zoneAfter.y - zoneBefore.y, offset, 0.05f);
        EXPECT_TRUE(w.camera->IsOnScreen(w.zone->GetTransform().Position()));
        EXPECT_EQ(w.swipes.front(), "begin");
        EXPECT_EQ(w.swipes.back(), "end");

        // The pointer finds the zone where it is drawn now.
        Input& in = h.Md().GetInput();
        in.PointerDown(zoneAfter);
        in.PointerUp(zoneAfter);
        h.Steps(1);
        EXPECT_TRUE(w.zoneHit);
    }
    EXPECT_EQ(ballTrack[0], ballTrack[1]);
}

TEST(WorldScroll, SwitchedOffMidDragClampedAndNotFromUI) {
    Harness h;
    World w;
    Build(h, w);
    Input& in = h.Md().GetInput();
    // A swipe handler switches scrolling off for a throw: the rest of the drag still reaches it.
    w.scroll->onBeginDrag.AddListener([&w](PointerEvent& e) {
        if (e.IsOver("LevelThrowZone")) w.scroll->vertical = false;
    });
    DragBy(h, {540, 800}, 200, 10);
    EXPECT_FLOAT_EQ(w.scroll->Offset(), 200.0f);
    w.scroll->vertical = false;
    for (int i = 1; i <= 5; ++i) {
        in.PointerMove({540, 1000.0f + 20.0f * static_cast<float>(i)});
        h.Steps(1);
    }
    EXPECT_FLOAT_EQ(w.scroll->Offset(), 200.0f);
    w.scroll->vertical = true;
    in.PointerMove({540, 1130});
    h.Steps(1);
    EXPECT_FLOAT_EQ(w.scroll->Offset(), 230.0f);
    in.PointerUp({540, 1130});
    h.Steps(400);

    // Far past the end: clamped.
    w.scroll->SetOffset(1e6f);
    EXPECT_EQ(w.scroll->Offset(), 4250.0f - 1920.0f);
    const float bottom = w.scroll->Offset();
    DragBy(h, {540, 800}, 300, 5);
    EXPECT_EQ(w.scroll->Offset(), bottom);
    in.PointerUp({540, 1100});
    h.Steps(1);

    // A drag from the UI panel leaves the world where it is.
    w.swipes.clear();
    w.scroll->SetOffset(0);
    DragBy(h, {540, 100}, -300, 5);
    in.PointerUp({540, -200});
    h.Steps(1);
    EXPECT_EQ(w.scroll->Offset(), 0.0f);
    EXPECT_TRUE(w.swipes.empty());

    // A throw: the drag starts on the zone, the handler turns scrolling off.
    w.scroll->SetOffset(1500);
    const Vector2 zone = w.camera->WorldToScreenPoint(w.zone->GetTransform().Position());
    DragBy(h, zone, 300, 5);
    in.PointerUp({zone.x, zone.y + 300});
    h.Steps(1);
    EXPECT_FALSE(w.scroll->vertical);
    EXPECT_EQ(w.scroll->Offset(), 1500.0f);
    EXPECT_EQ(w.swipes.back(), "end");
}

TEST(WorldScroll, ScreenPointsAgreeWithWhatIsDrawn) {
    Harness h(MediaOptions::Output::OffScreen);
    LaneStack stack;
    BuildLaneStack(h.Sc(), stack, 10);
    // A green marker on every lane's floor, at the lane's middle.
    SpritePtr marker = Art::RoundedBox("Marker", 60, 60, 0, Color(0, 1, 0));
    std::vector<SceneObject*> markers;
    for (const Lane& lane : stack.lanes) {
        SceneObject& m = h.Sc().CreateObject("Marker", &lane.root->GetTransform());
        m.GetTransform().SetLocalPosition({-2, 1, 0});
        m.AddComponent<SpriteRenderer>().sprite = marker;
        markers.push_back(&m);
    }
    for (float offset : {0.0f, 1234.0f, stack.scroll->MaxOffset()}) {
        stack.scroll->SetOffset(offset);
        h.Steps(1);
        SurfacePtr shot = h.Md().GetDisplay()->ReadPixels();
        int seen = 0;
        for (SceneObject* m : markers) {
            const Vector3 at = m->GetTransform().Position();
            const Vector2 p = stack.camera->WorldToScreenPoint(at);
            if (!stack.camera->IsOnScreen(at, -40)) continue; // not wholly on screen
            ++seen;
            const int x = static_cast<int>(p.x), y = Display::kDesignHeight - 1 - static_cast<int>(p.y);
            const Uint32 px = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xFFFFFF;
            EXPECT_EQ(px, 0x00FF00u) << "offset " << offset << " at " << p.x << "," << p.y;
        }
        EXPECT_GE(seen, 4) << offset; // a screen shows four lanes and a half
    }
}
