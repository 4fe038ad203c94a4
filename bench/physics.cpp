// Physics cost of the lane stack: one fixed step of N lanes (each a ball and ten skittles, all
// dynamic, lanes apart from each other), averaged over whole throws: the lanes are racked (pooled
// bodies enabled again), the balls roll into their skittles, what reaches the pit is pooled, the
// rest settles and falls asleep. Also counts heap allocations per contact delivered (components
// listen on every ball and skittle, as the game's do).
//
// Side by side in the same run: the same awake scene written straight on Box2D (the wrapper's
// overhead), and a stack where only the lanes on screen throw while the others hold nothing but their
// static boxes, as the game's off-screen lanes do while they earn on their timers (the cost of the
// lane count).
#include "support/LaneStack.h"

#include "support/MediaHarness.h"
#include "support/counting/CountingAllocator.h"

#include "engine/EngineLog.h"
#include "engine/SceneObject.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace {

long long g_contacts = 0;

class ContactCounter : public Engine::Component {
public:
    void OnContactBegin(Engine::ContactInfo&) override { ++g_contacts; }
    void OnContactEnd(Engine::ContactInfo&) override { ++g_contacts; }
};

struct Lanes {
    MediaTest::Harness harness;
    MediaTest::LaneStack stack;
    explicit Lanes(int lanes) {
        MediaTest::BuildLaneStack(harness.Sc(), stack, lanes, {.pits = true});
        for (const MediaTest::Lane& lane : stack.lanes) {
            lane.ball->GameObject().AddComponent<ContactCounter>();
            for (Engine::RigidBody2D* s : lane.skittles)
                s->GameObject().AddComponent<ContactCounter>();
        }
        harness.Steps(2);
    }
};

// A throw lasts 5 s of game time (250 steps); racking and rolling are part of the timed step.
constexpr int kStepsPerThrow = 250;

void BM_PhysicsLanes(benchmark::State& state) {
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Warning);
    const int lanes = static_cast<int>(state.range(0));
    Lanes run(lanes);
    int steps = 0;
    long long allocations = 0, contacts = 0, warmContacts = 0;
    for (auto _ : state) {
        const long long a0 = Counting::Allocations(), c0 = g_contacts;
        const bool racking = steps++ % kStepsPerThrow == 0;
        if (racking) {
            MediaTest::RackLanes(run.stack);
            MediaTest::RollBalls(run.stack, {6, 7, 8, 9, 10});
        }
        run.harness.Rt().Step(0.02f); // exactly one fixed step
        // The first throw grows the buffers; count from the second one on, leaving out the steps
        // that rack the lanes (enabling a body may allocate; a contact may not).
        if (steps > kStepsPerThrow && !racking) {
            allocations += Counting::Allocations() - a0;
            warmContacts += g_contacts - c0;
        }
        contacts += g_contacts - c0;
    }
    state.counters["lanes"] = lanes;
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
    state.counters["allocs/contact"] =
        warmContacts ? static_cast<double>(allocations) / static_cast<double>(warmContacts) : 0.0;
}
// Whole throws only, so that every run averages the same mix of busy and quiet steps.
BENCHMARK(BM_PhysicsLanes)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(4 * kStepsPerThrow)
    ->Unit(benchmark::kMicrosecond);

// Three lanes on screen throw; the rest of the N lanes are off screen.
constexpr int kLanesInView = 3;

void BM_PhysicsLanesInView(benchmark::State& state) {
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Warning);
    const int lanes = static_cast<int>(state.range(0));
    Lanes run(lanes);
    // Off screen the game pools a lane's skittles and lets its ball finish: only the lane's
    // static boxes stay.
    for (std::size_t n = kLanesInView; n < run.stack.lanes.size(); ++n) {
        for (Engine::RigidBody2D* s : run.stack.lanes[n].skittles)
            s->GameObject().SetActive(false);
        run.stack.lanes[n].ball->GameObject().SetActive(false);
    }
    MediaTest::LaneStack view = run.stack;
    view.lanes.resize(kLanesInView);
    run.harness.Steps(2);
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % kStepsPerThrow == 0) {
            MediaTest::RackLanes(view);
            MediaTest::RollBalls(view, {6, 7, 8, 9, 10});
        }
        run.harness.Rt().Step(0.02f);
    }
    state.counters["lanes"] = lanes;
}
BENCHMARK(BM_PhysicsLanesInView)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(4 * kStepsPerThrow)
    ->Unit(benchmark::kMicrosecond);

// BM_PhysicsLanes's scene on Box2D alone: the same boxes, bodies, speeds, pits and racking, a
// contact listener counting beginnings and ends, and pooling done by disabling the body.
class Box2DLanes : public b2ContactListener {
public:
    explicit Box2DLanes(int count) : world(b2Vec2{0.0f, -9.81f}) {
        world.SetContactListener(this);
        for (int n = 0; n < count; ++n) {
            const float floor = -static_cast<float>(n) * MediaTest::LaneStack::kLanePitch;
            Box({0, floor - 0.1f}, {10.4f, 0.2f}, false);
            Box({-5.3f, floor + 1.8f}, {0.2f, 3.6f}, false);
            pits.push_back(Box({5.7f, floor + 1.6f}, {0.8f, 3.2f}, true));
            Box({6.2f, floor + 1.8f}, {0.2f, 3.6f}, false);
            Box({0.45f, floor + 3.7f}, {11.7f, 0.2f}, false);
            Lane lane;
            lane.floor = floor;
            for (int i = 0; i < 10; ++i) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position = {SkittleX(i), floor + 0.32f};
                b2Body* b = world.CreateBody(&def);
                b2PolygonShape shape;
                shape.SetAsBox(0.15f, 0.3f);
                Fixture(*b, shape, false);
                lane.skittles.push_back(b);
            }
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = {-4.0f, floor + 0.27f};
            lane.ball = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.25f;
            Fixture(*lane.ball, circle, false);
            lanes.push_back(lane);
        }
    }
    void Rack() {
        auto rack = [](b2Body* b, b2Vec2 at) {
            b->SetEnabled(true);
            b->SetTransform(at, 0);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            b->SetAwake(false);
        };
        for (Lane& lane : lanes) {
            for (int i = 0; i < 10; ++i)
                rack(lane.skittles[static_cast<std::size_t>(i)], {SkittleX(i), lane.floor + 0.32f});
            rack(lane.ball, {-4.0f, lane.floor + 0.27f});
        }
    }
    void Roll(const std::vector<float>& speeds) {
        for (std::size_t n = 0; n < lanes.size(); ++n) {
            const float speed = speeds[n % speeds.size()];
            lanes[n].ball->SetBullet(speed * 0.02f >= 0.3f);
            lanes[n].ball->SetLinearVelocity({speed, 0});
            lanes[n].ball->SetAwake(true);
        }
    }
    void Step() {
        world.Step(0.02f, 8, 3);
        for (b2Body* b : pooled)
            b->SetEnabled(false);
        pooled.clear();
    }
    long long contacts = 0;

private:
    struct Lane {
        float floor = 0;
        b2Body* ball = nullptr;
        std::vector<b2Body*> skittles;
    };
    b2World world;
    b2Body* ground = nullptr;
    std::vector<Lane> lanes;
    std::vector<b2Fixture*> pits;
    std::vector<b2Body*> pooled;

    static float SkittleX(int i) {
        return MediaTest::LaneStack::kSkittleStartX +
               MediaTest::LaneStack::kSkittleSpacing * static_cast<float>(i);
    }
    static b2Fixture* Fixture(b2Body& body, const b2Shape& shape, bool sensor) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f;
        def.friction = 0.4f;
        def.isSensor = sensor;
        return body.CreateFixture(&def);
    }
    // Every static box on one ground body.
    b2Fixture* Box(b2Vec2 at, b2Vec2 size, bool sensor) {
        if (!ground) {
            b2BodyDef def;
            ground = world.CreateBody(&def);
        }
        b2PolygonShape shape;
        shape.SetAsBox(size.x * 0.5f, size.y * 0.5f, at, 0);
        return Fixture(*ground, shape, sensor);
    }
    void BeginContact(b2Contact* c) override {
        ++contacts;
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        if (a->IsSensor() && b->GetBody()->GetType() == b2_dynamicBody) pooled.push_back(b->GetBody());
        if (b->IsSensor() && a->GetBody()->GetType() == b2_dynamicBody) pooled.push_back(a->GetBody());
    }
    void EndContact(b2Contact*) override { ++contacts; }
};

void BM_Box2DLanes(benchmark::State& state) {
    const int lanes = static_cast<int>(state.range(0));
    Box2DLanes run(lanes);
    run.Step();
    run.Step();
    int steps = 0;
    const long long c0 = run.contacts;
    for (auto _ : state) {
        if (steps++ % kStepsPerThrow == 0) {
            run.Rack();
            run.Roll({6, 7, 8, 9, 10});
        }
        run.Step();
    }
    state.counters["lanes"] = lanes;
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(run.contacts - c0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Box2DLanes)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(4 * kStepsPerThrow)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
