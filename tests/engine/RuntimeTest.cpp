/*
 * Drives whole frames through the runtime and checks the order of stages, the time values, the
 * hooks, the headless loop and the rule of one runtime at a time. Hooks, component callbacks and
 * routines write into one journal or bump counters captured by reference, and Step makes them run.
 * MakeRuntime and DropRuntime replace or end the runtime, and hooks belong to the runtime they
 * were added to, so they are registered again after a replacement.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "Recorder.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace EngineTest {
namespace {

using RuntimeTest = EngineFixture;
using Engine::Routine;

class Staged : public Engine::Component {
public:
    explicit Staged(Journal& j) : j_(j) {}
    void FixedUpdate() override { j_.push_back("FixedUpdate"); }
    void Update() override { j_.push_back("Update"); }
    void LateUpdate() override { j_.push_back("LateUpdate"); }
    void OnDestroy() override { j_.push_back("destroyed"); }

private:
    Journal& j_;
};

// The awaitable is held by value in the coroutine frame and awaited again on each pass, so it must
// bear repeated use. Nothing is written before the first resume.
Routine Forever(Journal& j, const char* label, auto awaitable) {
    while (true) {
        co_await awaitable;
        j.push_back(label);
    }
}

// The first step gets the routines past their start and its entries are cleared. In the second,
// 0.04 gives two physics steps, so that block appears twice, while the routines waiting on frames
// or time resume once. Destroy is called before the step, yet the object runs through the full
// frame and "destroyed" comes last.
TEST_F(RuntimeTest, OneFrameRunsItsStagesInOrder) {
    Journal& j = journal_;
    Rt().AddPlatformEventsHook([&] { j.push_back("platform events"); });
    Rt().AddNetworkPollHook([&] { j.push_back("network poll"); });
    Rt().AddPhysicsStepHook([&](float dt) { j.push_back("physics " + std::to_string(dt).substr(0, 4)); });
    Rt().AddContactsHook([&] { j.push_back("contacts"); });
    Rt().AddRenderHook([&] { j.push_back("render"); });
    Rt().AddEndOfFrameHook([&] { j.push_back("end-of-frame hook"); });
    auto& obj = Sc().CreateObject("Staged");
    auto& staged = obj.AddComponent<Staged>(j);
    staged.StartRoutine(Forever(j, "step routine", Engine::NextPhysicsStep()));
    staged.StartRoutine(Forever(j, "time routine", Engine::WaitSeconds(0.0f)));
    staged.StartRoutine(Forever(j, "frame routine", Engine::NextFrame()));
    staged.StartRoutine(Forever(j, "end routine", Engine::EndOfFrame()));
    Rt().GetResources().LoadAsync("Missing", [&](auto) { j.push_back("asset delivered"); });
    Rt().Step(0.02f); // one frame without an asset delivery: it is for a later frame
    j.clear();
    Sc().Destroy(obj);
    Rt().GetResources().LoadAsync("Missing", [&](auto) { j.push_back("asset delivered"); });
    Rt().Step(0.04f);                                                                   // two physics steps
    EXPECT_EQ(j, (Journal{"platform events", "network poll",                            //
                          "FixedUpdate", "physics 0.02", "contacts", "step routine",    //
                          "FixedUpdate", "physics 0.02", "contacts", "step routine",    //
                          "Update", "asset delivered", "time routine", "frame routine", //
                          "LateUpdate", "render", "end routine", "end-of-frame hook", "destroyed"}));
}

// Frame time is clamped to 0 to 1/3 and then scaled: 0.02 at scale 3 gives 0.06 and three steps of
// 0.02. For the 2.0 frame, 1/3 would hold 16 steps, but 8 is the limit. realtimeSinceStartup takes
// the uncapped length, still not below zero.
TEST_F(RuntimeTest, FrameTimeIsCappedScaledAndStepsArePaced) {
    struct Case {
        const char* name;
        float dt;
        float timeScale;
        float deltaTime;
        int physicsSteps;
    };
    const Case cases[] = {
        {"plain frame", 0.02f, 1.0f, 0.02f, 1},
        {"two steps", 0.04f, 1.0f, 0.04f, 2},
        {"short frame", 0.01f, 1.0f, 0.01f, 0},
        {"long frame is capped, steps are bounded", 2.0f, 1.0f, 1.0f / 3.0f, 8},
        {"fast time", 0.02f, 3.0f, 0.06f, 3},
        {"paused", 0.1f, 0.0f, 0.0f, 0},
        {"negative frame", -1.0f, 1.0f, 0.0f, 0},
    };
    int steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runtime per case, so no leftover physics time or frame count leaks into the next
        // one.
        MakeRuntime();
        steps = 0;
        Rt().AddPhysicsStepHook([&](float) { ++steps; });
        T().timeScale = c.timeScale;
        Rt().Step(c.dt);
        EXPECT_FLOAT_EQ(T().deltaTime, c.deltaTime);
        EXPECT_FLOAT_EQ(T().time, c.deltaTime);
        EXPECT_FLOAT_EQ(T().unscaledDeltaTime, std::max(0.0f, std::min(c.dt, 1.0f / 3.0f)));
        EXPECT_FLOAT_EQ(T().realtimeSinceStartup, std::max(0.0f, c.dt));
        EXPECT_EQ(steps, c.physicsSteps);
        EXPECT_EQ(T().frameCount, 1);
    }
}

// The first frame is capped to 1/3 and runs 8 steps, 0.16 of fixed time; the rest is dropped, so
// the next frame runs one step and not 8 more. During a physics step T().time shows the fixed
// time, 0.18 at the last one, while after the frame it is the frame time, about 0.353.
TEST_F(RuntimeTest, AnOverlongFrameDropsThePhysicsBacklog) {
    int steps = 0;
    float fixedTimeSeen = 0.0f;
    Rt().AddPhysicsStepHook([&](float) {
        ++steps;
        fixedTimeSeen = T().time;
    });
    Rt().Step(1.0f);
    Rt().Step(0.02f);
    EXPECT_EQ(steps, 9); // 8, then a normal frame's one: the backlog of the long frame is gone
    EXPECT_FLOAT_EQ(fixedTimeSeen, 9 * 0.02f);
    EXPECT_FLOAT_EQ(T().fixedTime, 9 * 0.02f);
    EXPECT_FLOAT_EQ(T().time, 1.0f / 3.0f + 0.02f);
}

TEST_F(RuntimeTest, HooksCanBeRemovedAndAThrowingHookDoesNotStopTheFrame) {
    int calls = 0;
    Engine::HookId self = 0;
    // The hook captures self by reference because its id is known only after this call returns; a
    // copy would still hold 0. It then removes itself while the render hooks are being run.
    self = Rt().AddRenderHook([&] {
        ++calls;
        Rt().RemoveHook(self);
    });
    Rt().AddRenderHook([] { throw std::runtime_error("renderer lost"); });
    // Step must refuse to be entered again from inside a frame. The exception is caught here, so
    // the three logged ones come from the render hook alone.
    Rt().AddEndOfFrameHook([&] { EXPECT_THROW(Rt().Step(0.02f), std::logic_error); });
    bool later = false;
    Rt().AddRenderHook([&] { later = true; });
    Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(later);
    const auto ex = Logged(Engine::LogLevel::Exception);
    ASSERT_EQ(ex.size(), 3u);
    EXPECT_EQ(ex[0].text, "renderer lost");
    EXPECT_EQ(ex[0].stackTrace, "in a render hook");
}

// The count goes 1, 2, 12, 12. The moved-from subscription must not remove the hook when its scope
// ends, and assigning a new one to kept must remove the old hook, or the third frame would give
// 13.
TEST_F(RuntimeTest, ScopedHooksAreRemovedWithTheirSubscription) {
    int calls = 0;
    Engine::Subscription kept;
    {
        Engine::Subscription scoped = Rt().Scoped(Rt().AddEndOfFrameHook([&] { ++calls; }));
        Steps(1);
        kept = std::move(scoped); // moved out: still subscribed after the scope
    }
    Steps(1);
    EXPECT_EQ(calls, 2);
    kept = Rt().Scoped(Rt().AddEndOfFrameHook([&] { calls += 10; })); // the first is undone
    Steps(1);
    EXPECT_EQ(calls, 12);
    kept.Reset();
    EXPECT_FALSE(kept.Active());
    Steps(1);
    EXPECT_EQ(calls, 12);
}

// The quit request in frame 3 ends a run allowed 100 frames. Shutdown then calls the quit
// listeners before it destroys the scene and leaves the store on disk, where the second runtime,
// run to its limit of 5 frames, reads the saved 7.
TEST_F(RuntimeTest, HeadlessRunStopsOnQuitAndShutsDown) {
    Journal& j = journal_;
    Rt().GetApplication().SetTargetFrameRate(0); // unpaced
    Rt().GetApplication().OnQuit([&] { j.push_back("quit"); });
    Sc().CreateObject("Obj").AddComponent<Staged>(j);
    Rt().AddEndOfFrameHook([&] {
        if (T().frameCount == 3) Rt().RequestQuit();
    });
    Rt().Store().SetInt("Saved", 7);
    Rt().RunHeadless(100);
    EXPECT_EQ(T().frameCount, 3);
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[j.size() - 2], "quit");
    EXPECT_EQ(j.back(), "destroyed");
    EXPECT_TRUE(std::filesystem::exists(dataPath_ / "KeyValueStore.json"));

    MakeRuntime();
    Rt().GetApplication().SetTargetFrameRate(0);
    Rt().RunHeadless(5);
    EXPECT_EQ(T().frameCount, 5);
    EXPECT_EQ(Rt().Store().GetInt("Saved"), 7);
}

// The failed second construction must leave the first runtime, its time and its clock in place.
// Once the runtime is dropped, Clock::Current still returns a clock, just not the fixture's.
TEST_F(RuntimeTest, OnlyOneRuntimeAtATime) {
    EXPECT_THROW(Engine::Runtime(Engine::RuntimeOptions{dataPath_, assetsPath_, nullptr}), std::logic_error);
    EXPECT_EQ(&Engine::Runtime::Current(), &Rt());
    EXPECT_EQ(&Engine::Time::Get(), &T());
    EXPECT_EQ(&Engine::Clock::Current(), &clock_);
    EXPECT_EQ(T().startupUnixMilliseconds, clock_.UnixMilliseconds());
    DropRuntime();
    EXPECT_FALSE(Engine::Runtime::Exists());
    EXPECT_NE(&Engine::Clock::Current(), &clock_);
}

} // namespace
} // namespace EngineTest
