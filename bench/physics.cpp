// Physics cost of the lane stack: one fixed step of N lanes (each a ball and ten skittles, all
// dynamic, lanes apart from each other), averaged over whole throws: the lanes are racked (pooled
// bodies enabled again), the balls roll into their skittles, what reaches the pit is pooled, the
// rest settles and falls asleep. Also counts heap allocations per contact delivered (components
// listen on every ball and skittle, as the game's do).
#include "support/LaneStack.h"

#include "support/counting/CountingAllocator.h"
#include "support/MediaHarness.h"

#include "engine/EngineLog.h"
#include "engine/SceneObject.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody2D.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
