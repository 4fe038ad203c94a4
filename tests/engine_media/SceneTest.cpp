/*
 * Drives the scene from BuildLaneScene through physics, animation and pointer input, then checks
 * the state its components are left in. Each test builds its own Harness and LaneScene and moves
 * time on itself, 0.02 seconds a step, so expected times turn into step counts. Contacts come back
 * through s.contacts and clicks through s.clicks; bodies, button and scroll view are read through
 * the pointers in LaneScene.
 */
#include "TestScene.h"

#include "engine/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/effects/CameraShaker.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace Engine;
using namespace MediaTest;

namespace {

std::string BoxName(int i) {
    return "Box" + std::to_string(i);
}

// Folds x, y and rotation of the ten boxes and then the ball into one number, byte by byte with an
// xor and a multiplication. Order counts: the same positions in another order give another hash.
std::uint64_t PositionsHash(const LaneScene& s) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        // The raw bits are hashed, not a rounded value, so a difference in the last bit of one
        // float is enough to change the result.
        std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    std::vector<RigidBody2D*> all = s.boxes;
    all.push_back(s.ball);
    for (RigidBody2D* b : all) {
        mix(b->Position().x);
        mix(b->Position().y);
        mix(b->Rotation());
    }
    return h;
}

} // namespace

TEST(LaneScene, ContactsLayersAndLocks) {
    Harness h;
    LaneScene s;
    BuildLaneScene(h, s);
    h.Steps(30);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.contacts.Count(BoxName(i), "Floor0"), 1) << i;
        EXPECT_EQ(s.contacts.Count("Floor0", BoxName(i)), 1) << i;
    }
    Launch(s);
    h.Steps(150);

    // Delivered to both sides, once per beginning.
    for (const auto& [pair, n] : s.contacts.begins)
        EXPECT_EQ(n, s.contacts.Count(pair.second, pair.first)) << pair.first << "/" << pair.second;
    // The ignored pair and ignored layers never touch.
    EXPECT_EQ(s.contacts.Count("Ball", "Box0"), 0);
    // The ball shoves Box1 along and may lose and regain touch, so more than one beginning is
    // allowed.
    EXPECT_GE(s.contacts.Count("Ball", "Box1"), 1);
    for (int i = 5; i < 10; ++i) {
        EXPECT_EQ(s.contacts.Count(BoxName(i), "Floor0"), 0) << i;
        EXPECT_EQ(s.contacts.Count(BoxName(i), "Floor1"), 1) << i;
        EXPECT_EQ(s.contacts.Count("Ball", BoxName(i)), 0) << i;
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(s.contacts.Count(BoxName(i), BoxName(j)), 0);
        // Floor 1 is centred at -3 and 0.2 high, so its top is at -2.9; half a box of 0.6 above
        // that gives -2.6.
        EXPECT_NEAR(s.boxes[static_cast<size_t>(i)]->Position().y, -2.6f, 0.02f) << i;
    }
    EXPECT_NEAR(s.boxes[0]->Position().x, -2.0f, 0.01f); // the ball went through it

    // The ball's locked axes did not move at all; the free one did.
    EXPECT_EQ(s.ball->Position().y, 0.4f);
    EXPECT_EQ(s.ball->GetTransform().Position().y, 0.4f);
    EXPECT_EQ(s.ball->Rotation(), 0.0f);
    // 150 steps of 0.02 seconds are 3 seconds; at 3 units a second the ball covers 9 units, from
    // -4.5 to 4.5.
    EXPECT_NEAR(s.ball->Position().x, -4.5f + 3.0f * 3.0f, 0.01f);

    // Moving a skittle to a layer that ignores its floor at run time drops it through.
    s.boxes[9]->GameObject().SetLayer(kLine0);
    h.Steps(30);
    EXPECT_LT(s.boxes[9]->Position().y, -3.5f);

    // Explosion impulse pushes a resting box away from the centre.
    RigidBody2D* b7 = s.boxes[7];
    float x0 = b7->Position().x;
    b7->AddExplosionImpulse(1.0f, {x0 - 0.5f, -2.6f}, 3.0f);
    h.Steps(5);
    EXPECT_GT(b7->Position().x, x0 + 0.01f);
}

TEST(LaneScene, SameRunGivesTheSamePositions) {
    std::uint64_t hashes[2];
    for (auto& out : hashes) {
        Harness h;
        LaneScene s;
        BuildLaneScene(h, s);
        h.Steps(30);
        Launch(s);
        h.Steps(200);
        // Hashed inside the loop body, while the harness whose scene holds the bodies is still
        // alive.
        out = PositionsHash(s);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // Guards against accidental changes to the simulation or the scene; update it knowingly.
    EXPECT_EQ(hashes[0], 3753859977673985737ull);
}

namespace {

// Notes each animation event with the number of the step it fired in. The counter belongs to the
// test, and step must point to it before the first event arrives.
class EventRecorder : public Component {
public:
    int* step = nullptr;
    std::vector<std::pair<std::string, int>> seen;
    void OnAnimationEvent(const std::string& name) override { seen.emplace_back(name, *step); }
};

} // namespace

TEST(LaneScene, AnimationEventsTweensAndShakes) {
    Harness h;
    LaneScene s;
    BuildLaneScene(h, s);
    int step = 0;
    // Counts before stepping, so an event raised during the first step is noted as 1, not 0.
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++step;
            h.Rt().Step(0.02f);
        }
    };

    auto clip = std::make_shared<AnimationClip>("Throw", 1.0f);
    clip->Event(0.5f, "ThrowFromHand").Curve("", AnimProperty::PositionX, {{0, 0}, {1, 10}});
    for (float speed : {1.0f, 2.0f}) {
        SceneObject& thrower = h.Sc().CreateObject("Thrower");
        auto& anim = thrower.AddComponent<Animator>();
        auto& rec = thrower.AddComponent<EventRecorder>();
        rec.step = &step;
        anim.AddState("Throw", clip);
        anim.SetSpeed(speed);
        anim.Play("Throw");
        step = 0;
        run(60);
        ASSERT_EQ(rec.seen.size(), 1u) << speed;
        // The event sits at 0.5 clip seconds. At speed 1 a step adds 0.02 and reaches it on step
        // 25; at speed 2 it adds 0.04, and 0.5 / 0.04 = 12.5 means step 13.
        EXPECT_EQ(rec.seen[0].second, speed == 1.0f ? 25 : 13);
        EXPECT_FLOAT_EQ(thrower.GetTransform().LocalPosition().x, 10.0f); // held at the end
        h.Sc().Destroy(thrower);
        run(1);
    }

    SceneObject& mover = h.Sc().CreateObject("Mover");
    int completed = 0;
    Tween::MoveLocal(mover.GetTransform(), {3, 4, 0}, 0.5f)
        .SetDelay(0.3f)
        .SetEase(Ease::InOutQuad)
        .OnComplete([&] { ++completed; });
    // 10 steps are 0.2 seconds, inside the 0.3 delay. The tween ends at 0.3 + 0.5 = 0.8 seconds,
    // or step 40, so the 41 steps run by the second check leave one spare for rounding.
    run(10);
    EXPECT_EQ(mover.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
    run(31);
    EXPECT_EQ(mover.GetTransform().LocalPosition(), (Vector3{3, 4, 0}));
    EXPECT_EQ(completed, 1);
    int killed = 0;
    Tween::Scale(mover.GetTransform(), {2, 2}, 1).OnComplete([&] { ++killed; });
    run(5);
    Tween::KillAll();
    // 60 steps are 1.2 seconds, longer than the tween's one second, so a surviving tween would
    // have called back by now.
    run(60);
    EXPECT_EQ(killed, 0);
    EXPECT_LT(mover.GetTransform().LocalScale().x, 2.0f);

    auto& shaker = s.camera->AddComponent<CameraShaker>();
    // Taken before the shakes begin. The comparison at the end is exact, so no offset may be left
    // over.
    const Vector3 rest = s.camera->GetTransform().LocalPosition();
    shaker.ShakeOnce(5, 5, 0.1f, 0.1f);
    shaker.ShakeOnce(2, 10, 0.05f, 0.2f);
    run(4);
    EXPECT_NE(s.camera->GetTransform().LocalPosition(), rest);
    run(20);
    EXPECT_FALSE(shaker.Shaking());
    EXPECT_EQ(s.camera->GetTransform().LocalPosition(), rest);
    EXPECT_EQ(s.camera->GetTransform().LocalRotation(), 0.0f);
}

TEST(LaneScene, PointerEventsReachButtonAndScrollView) {
    Harness h;
    LaneScene s;
    BuildLaneScene(h, s);
    Input& in = h.Md().GetInput();
    h.Steps(1);

    in.PointerDown({540, 200});
    h.Steps(1);
    EXPECT_TRUE(s.button->IsPressed());
    EXPECT_EQ(s.button->GetComponent<Image>()->color, s.button->pressedColor);
    in.PointerUp({545, 205});
    h.Steps(1);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.button->GetComponent<Image>()->color, s.button->normalColor);

    // Releasing elsewhere is no click; neither is a click while not interactable.
    in.PointerDown({540, 200});
    in.PointerUp({100, 1000});
    h.Steps(1);
    s.button->interactable = false;
    in.PointerDown({540, 200});
    in.PointerUp({540, 200});
    h.Steps(1);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.button->GetComponent<Image>()->color, s.button->disabledColor);

    // Dragging the scroll view up scrolls its content; the range is clamped.
    in.PointerDown({880, 900});
    h.Steps(1);
    for (int i = 1; i <= 10; ++i) {
        in.PointerMove({880, 900.0f + 20.0f * static_cast<float>(i)});
        h.Steps(1);
    }
    EXPECT_EQ(s.scroll->Offset(), 200.0f); // content follows the finger
    s.scroll->vertical = false;
    in.PointerMove({880, 1150});
    h.Steps(1);
    EXPECT_EQ(s.scroll->Offset(), 200.0f);
    s.scroll->vertical = true;
    // Only the 20 since the last move count: the 50 from 1100 to 1150, made while vertical was
    // off, are not caught up, hence 220 and not 270.
    in.PointerMove({880, 1170});
    h.Steps(1);
    EXPECT_EQ(s.scroll->Offset(), 220.0f);
    in.PointerUp({880, 1170});
    h.Steps(1);
    float released = s.scroll->Offset();
    h.Steps(300);
    EXPECT_GT(s.scroll->Offset(), released); // glides on
    EXPECT_EQ(s.scroll->Velocity(), 0.0f);   // and stops
    s.scroll->SetOffset(5000);
    EXPECT_EQ(s.scroll->Offset(), s.scroll->MaxOffset());
    // 1200 of content minus 400 of view leaves 800; the normalized position is 0 at this far end.
    EXPECT_EQ(s.scroll->MaxOffset(), 800.0f);
    EXPECT_EQ(s.scroll->VerticalNormalizedPosition(), 0.0f);

    // World objects with colliders are hit too, with their tags.
    Vector2 ballOnScreen = Camera::Main()->WorldToScreenPoint(s.ball->GetTransform().Position());
    bool ballHit = false;
    class TagProbe : public Component {
    public:
        bool* hit = nullptr;
        void OnPointerDown(PointerEvent& e) override { *hit = e.IsOver("Ball"); }
    };
    s.ball->GameObject().AddComponent<TagProbe>().hit = &ballHit;
    in.PointerDown(ballOnScreen);
    in.PointerUp(ballOnScreen);
    h.Steps(1);
    EXPECT_TRUE(ballHit);
}
