#include "support/LaneStack.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldScrollView.h"

#include <string>

using namespace Engine;

namespace MediaTest {

namespace {

BoxCollider2D& StaticBox(Scene& sc, Transform& lane, const char* name, Vector2 at, Vector2 size) {
    SceneObject& o = sc.CreateObject(name, &lane);
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    return box;
}

// Takes in whatever rolls or flies into it.
class Pit : public Component {
public:
    void OnContactBegin(ContactInfo& c) override {
        if (c.otherCollider->AttachedBody()) c.otherCollider->AttachedBody()->GameObject().SetActive(false);
    }
};

constexpr float kSkittleY = 0.32f, kBallY = 0.27f; // resting on the floor

} // namespace

void BuildLaneStack(Scene& sc, LaneStack& stack, int count, LaneStackOptions options) {
    SceneObject& view = sc.CreateObject("[Camera]");
    stack.scroll = &view.AddComponent<WorldScrollView>();
    SceneObject& cam = sc.CreateObject("Main Camera", &view.GetTransform());
    cam.SetTag("MainCamera");
    stack.camera = &cam.AddComponent<Camera>();
    // The first lane's floor sits 3 units below the top of the content.
    stack.scroll->contentTop = 3.0f;
    stack.scroll->SetContentHeight(static_cast<float>(count) * LaneStack::kLanePitch * 100.0f);

    for (int n = 0; n < count; ++n) {
        Lane lane;
        lane.floorY = -static_cast<float>(n) * LaneStack::kLanePitch;
        lane.root = &sc.CreateObject("Lane" + std::to_string(n));
        lane.root->GetTransform().SetLocalPosition({0, lane.floorY, 0});
        Transform& t = lane.root->GetTransform();
        StaticBox(sc, t, "Floor", {0, -0.1f}, {10.4f, 0.2f});
        // Closed all round, so that nothing knocked flying reaches the lane below.
        StaticBox(sc, t, "WallLeft", {-5.3f, 1.8f}, {0.2f, 3.6f});
        if (options.pits) {
            BoxCollider2D& pit = StaticBox(sc, t, "Pit", {5.7f, 1.6f}, {0.8f, 3.2f});
            pit.isTrigger = true;
            pit.GameObject().AddComponent<Pit>();
            StaticBox(sc, t, "WallRight", {6.2f, 1.8f}, {0.2f, 3.6f});
            StaticBox(sc, t, "Ceiling", {0.45f, 3.7f}, {11.7f, 0.2f});
        } else {
            StaticBox(sc, t, "WallRight", {5.3f, 1.8f}, {0.2f, 3.6f});
            StaticBox(sc, t, "Ceiling", {0, 3.7f}, {10.8f, 0.2f});
        }
        for (int i = 0; i < 10; ++i) {
            SceneObject& sk = sc.CreateObject("Skittle" + std::to_string(i), &t);
            const float x = LaneStack::kSkittleStartX + LaneStack::kSkittleSpacing * static_cast<float>(i);
            sk.GetTransform().SetLocalPosition({x, kSkittleY, 0});
            lane.skittles.push_back(&sk.AddComponent<RigidBody2D>());
            sk.AddComponent<BoxCollider2D>().size = {0.3f, 0.6f};
        }
        SceneObject& ball = sc.CreateObject("Ball", &t);
        ball.SetTag("Ball");
        ball.GetTransform().SetLocalPosition({LaneStack::kBallStartX, kBallY, 0});
        lane.ball = &ball.AddComponent<RigidBody2D>();
        ball.AddComponent<CircleCollider2D>().radius = 0.25f;
        stack.lanes.push_back(lane);
    }
}

void RackLanes(LaneStack& stack) {
    for (Lane& lane : stack.lanes) {
        // Placed first, so that a pooled body comes back where it belongs instead of jumping there,
        // and asleep: it stands still until the ball arrives.
        auto rack = [](RigidBody2D& body, Vector2 at) {
            body.GetTransform().SetLocalPosition({at.x, at.y, 0});
            body.GetTransform().SetLocalRotation(0);
            body.GameObject().SetActive(true);
            body.SetVelocity({0, 0});
            body.SetAngularVelocity(0);
            body.Sleep();
        };
        for (std::size_t i = 0; i < lane.skittles.size(); ++i)
            rack(*lane.skittles[i],
                 {LaneStack::kSkittleStartX + LaneStack::kSkittleSpacing * static_cast<float>(i), kSkittleY});
        rack(*lane.ball, {LaneStack::kBallStartX, kBallY});
    }
}

void RollBalls(LaneStack& stack, const std::vector<float>& speeds) {
    for (std::size_t n = 0; n < stack.lanes.size(); ++n) {
        const float speed = speeds[n % speeds.size()];
        RigidBody2D& ball = *stack.lanes[n].ball;
        // Continuous collision costs a time-of-impact search per touching body and step: only a
        // ball that could cross a skittle between two steps needs it.
        ball.SetBullet(speed * 0.02f >= 0.3f);
        ball.SetVelocity({speed, 0});
    }
}

int LaneOf(const SceneObject& object) {
    const Transform* t = &object.GetTransform();
    while (t->Parent())
        t = t->Parent();
    const std::string& name = t->Object().Name();
    return name.rfind("Lane", 0) == 0 ? std::stoi(name.substr(4)) : -1;
}

} // namespace MediaTest
