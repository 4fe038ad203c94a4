/*
 * Checks when coroutine routines started on a component resume, what stops them for good, and what
 * becomes of their exceptions and frames. Routines write labels into the fixture's journal, mostly
 * stamped with the frame count through At, and a test compares the whole history with a literal
 * list. StartRoutine runs a body at once up to its first wait, hence the entries stamped 0; after
 * that Step and Steps advance frames and the runtime resumes what is due.
 */
#include <coroutine>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "Recorder.h"
#include "engine/Routine.h"
#include "engine/RoutineFramePool.h"
#include "engine/Scene.h"

namespace EngineTest {
namespace {

using Engine::Routine;

std::string At(const char* what) {
    return std::string(what) + "@" + std::to_string(Engine::Time::Get().frameCount);
}

class Host : public Engine::Component {};

class RoutineTest : public EngineFixture {
protected:
    // This initializer runs after the EngineFixture constructor and before the test body, so the
    // scene has to exist once that constructor returns.
    Host& host_ = Sc().CreateObject("Host").AddComponent<Host>();
};

struct AwaitCase {
    const char* name;
    // A plain function pointer, so only lambdas without captures fit. That matters for coroutines:
    // captures live in the lambda object and would dangle once a temporary lambda is gone, while
    // parameters are kept in the coroutine frame.
    Routine (*make)(Journal&);
    float dt;
    float timeScale;
    int frames;
    Journal expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AwaitCase.
void PrintTo(const AwaitCase& c, std::ostream* os) {
    *os << c.name;
}

Routine Child(Journal& j) {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    j.push_back(At("child"));
}

class AwaitableTest : public RoutineTest, public ::testing::WithParamInterface<AwaitCase> {};

// The time scale is set before the routine starts, so it covers the first wait too. The journal is
// compared whole: a resume that is early, late, missing or repeated fails the case.
TEST_P(AwaitableTest, ResumesOnTheExpectedFrame) {
    const AwaitCase& c = GetParam();
    T().timeScale = c.timeScale;
    host_.StartRoutine(c.make(journal_));
    Steps(c.frames, c.dt);
    EXPECT_EQ(journal_, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Awaitables, AwaitableTest,
                         ::testing::Values(AwaitCase{"NextFrame",
                                                     [](Journal& j) -> Routine {
                                                         j.push_back(At("start"));
                                                         co_await Engine::NextFrame();
                                                         j.push_back(At("after"));
                                                         co_await Engine::NextFrame();
                                                         j.push_back(At("again"));
                                                     },
                                                     0.02f,
                                                     1.0f,
                                                     3,
                                                     {"start@0", "after@1", "again@2"}},
                                           AwaitCase{"EndOfFrame",
                                                     [](Journal& j) -> Routine {
                                                         // The first wait ends with frame 1. The second
                                                         // begins at the end of frame 1 and must last until
                                                         // the end of frame 2, not finish in the same pass.
                                                         co_await Engine::EndOfFrame();
                                                         j.push_back(At("after"));
                                                         co_await Engine::EndOfFrame();
                                                         j.push_back(At("again"));
                                                     },
                                                     0.02f,
                                                     1.0f,
                                                     3,
                                                     {"after@1", "again@2"}},
                                           AwaitCase{"WaitSeconds",
                                                     [](Journal& j) -> Routine {
                                                         // Scaled time after each step is 0.02, 0.04 and
                                                         // 0.06, so 0.05 is first passed in frame 3.
                                                         co_await Engine::WaitSeconds(0.05f);
                                                         j.push_back(At("after"));
                                                         // A zero wait still suspends until the next frame,
                                                         // hence 4 and not 3.
                                                         co_await Engine::WaitSeconds(0.0f);
                                                         j.push_back(At("zero"));
                                                     },
                                                     0.02f,
                                                     1.0f,
                                                     5,
                                                     {"after@3", "zero@4"}},
                                           AwaitCase{"WaitSecondsScaled",
                                                     [](Journal& j) -> Routine {
                                                         // Each frame adds 0.02 * 2.5 = 0.05 of scaled time,
                                                         // so 0.1 is reached in frame 2.
                                                         co_await Engine::WaitSeconds(0.1f);
                                                         j.push_back(At("after"));
                                                     },
                                                     0.02f,
                                                     2.5f,
                                                     4,
                                                     {"after@2"}},
                                           AwaitCase{"WaitSecondsFrozenAtTimeScaleZero",
                                                     [](Journal& j) -> Routine {
                                                         co_await Engine::WaitSeconds(0.01f);
                                                         j.push_back(At("after"));
                                                     },
                                                     0.02f,
                                                     0.0f,
                                                     20,
                                                     {}},
                                           AwaitCase{"WaitRealtimeProceedsAtTimeScaleZero",
                                                     [](Journal& j) -> Routine {
                                                         co_await Engine::WaitRealtime(0.05f);
                                                         j.push_back(At("after"));
                                                     },
                                                     0.02f,
                                                     0.0f,
                                                     5,
                                                     {"after@3"}},
                                           AwaitCase{"WaitRealtimeCountsUncappedFrames",
                                                     [](Journal& j) -> Routine {
                                                         // Frames of 1.0 count in full here, so 1.5 is passed
                                                         // in frame 2. The capped frame time would add only
                                                         // 1/3 per frame, 1.0 after three, and the routine
                                                         // would not wake.
                                                         co_await Engine::WaitRealtime(1.5f);
                                                         j.push_back(At("after"));
                                                     },
                                                     1.0f,
                                                     1.0f,
                                                     3,
                                                     {"after@2"}},
                                           AwaitCase{"NextPhysicsStep",
                                                     [](Journal& j) -> Routine {
                                                         // At 0.01 per frame the first frame runs no physics
                                                         // step; the second brings the total to 0.02, enough
                                                         // for one.
                                                         co_await Engine::NextPhysicsStep();
                                                         j.push_back(At("step"));
                                                     },
                                                     0.01f,
                                                     1.0f,
                                                     3,
                                                     {"step@2"}},
                                           AwaitCase{"WaitUntil",
                                                     [](Journal& j) -> Routine {
                                                         co_await Engine::WaitUntil([] {
                                                             return Engine::Time::Get().frameCount >= 2;
                                                         });
                                                         j.push_back(At("after"));
                                                         co_await Engine::WaitUntil([] {
                                                             return true;
                                                         }); // holds already: no suspension
                                                         j.push_back(At("again"));
                                                     },
                                                     0.02f,
                                                     1.0f,
                                                     4,
                                                     {"after@2", "again@2"}},
                                           AwaitCase{"WaitWhile",
                                                     [](Journal& j) -> Routine {
                                                         co_await Engine::WaitWhile([] {
                                                             return Engine::Time::Get().frameCount < 3;
                                                         });
                                                         j.push_back(At("after"));
                                                     },
                                                     0.02f,
                                                     1.0f,
                                                     4,
                                                     {"after@3"}},
                                           AwaitCase{"NestedRoutine",
                                                     [](Journal& j) -> Routine {
                                                         // The parent goes on in the frame where the child
                                                         // ends, with no extra frame between, so both stamps
                                                         // are 2.
                                                         co_await Child(j);
                                                         j.push_back(At("parent"));
                                                     },
                                                     0.02f,
                                                     1.0f,
                                                     4,
                                                     {"child@2", "parent@2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes one entry per frame until stopped, the first inside StartRoutine. The id is taken by
// value so that the coroutine frame owns it; a reference to a temporary string would dangle after
// the first wait.
Routine Ticks(Journal& j, std::string id) {
    while (true) {
        j.push_back(id + At(""));
        co_await Engine::NextFrame();
    }
}

// Tries each way of switching off or losing the owner, then checks that setting the host's own
// flags back on writes nothing new. The frame count keeps growing across the cases, so journal
// sizes are compared, not stamps.
TEST_F(RoutineTest, StopsWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        void (*stop)(Engine::Scene&, Host&);
    };
    const Case cases[] = {
        {"disable", [](Engine::Scene&, Host& h) { h.SetEnabled(false); }},
        {"deactivate", [](Engine::Scene&, Host& h) { h.GameObject().SetActive(false); }},
        {"deactivate parent",
         [](Engine::Scene& s, Host& h) {
             auto& parent = s.CreateObject("Parent");
             h.GetTransform().SetParent(&parent.GetTransform());
             parent.SetActive(false);
         }},
        {"destroy", [](Engine::Scene& s, Host& h) { s.Destroy(h.GameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal_.clear();
        Host& host = Sc().CreateObject(c.name).AddComponent<Host>();
        // After the destroy case host refers to a dead component, so this handle decides whether
        // the reference may still be touched.
        const Engine::Handle<Host> alive(host);
        const auto handle = host.StartRoutine(Ticks(journal_, "t"));
        Rt().Step(0.02f);
        c.stop(Sc(), host);
        Rt().Step(0.02f); // a destroy lands at the end of this frame
        // Taken after the stopping frame, because a host marked for destruction may still tick
        // during it. From here on the size must not change.
        const std::size_t before = journal_.size();
        Steps(2);
        EXPECT_FALSE(Rt().Routines().IsRunning(handle));
        if (alive.alive()) {
            host.GameObject().SetActive(true);
            host.SetEnabled(true);
            Steps(2);
        }
        EXPECT_EQ(journal_.size(), before);
    }
}

// Three endless routines on two owners: a, b and c write in frames 0 and 1, a is stopped before
// frame 2 and b before frame 3, which leaves c running. Within a frame they resume in the order
// they were started.
TEST_F(RoutineTest, StopRoutineAndStopAllRoutines) {
    const auto a = host_.StartRoutine(Ticks(journal_, "a"));
    host_.StartRoutine(Ticks(journal_, "b"));
    Host& other = Sc().CreateObject("Other").AddComponent<Host>();
    other.StartRoutine(Ticks(journal_, "c"));
    other.StopRoutine(a); // not its routine: no effect
    Rt().Step(0.02f);
    host_.StopRoutine(a);
    Rt().Step(0.02f);
    host_.StopAllRoutines();
    Rt().Step(0.02f);
    EXPECT_EQ(journal_, (Journal{"a@0", "b@0", "c@0", "a@1", "b@1", "c@1", "b@2", "c@2", "c@3"}));
    EXPECT_EQ(Rt().Routines().RunningCount(), 1u);
}

// Stopping does not unwind the body that asks for it: the code up to the next co_await still runs,
// and the coroutine is not resumed after that.
Routine StopsItself(Journal& j, Host& host) {
    j.push_back(At("before"));
    host.StopAllRoutines();
    j.push_back(At("runs on to its next wait"));
    co_await Engine::NextFrame();
    j.push_back(At("never"));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    const auto handle = host_.StartRoutine(StopsItself(journal_, host_));
    Steps(2);
    EXPECT_EQ(journal_, (Journal{"before@0", "runs on to its next wait@0"}));
    EXPECT_FALSE(Rt().Routines().IsRunning(handle));
}

Routine ThrowsLater(Journal& j) {
    j.push_back(At("thrower"));
    co_await Engine::NextFrame();
    throw std::runtime_error("routine failed");
}

Routine ThrowingChild() {
    co_await Engine::NextFrame();
    throw std::logic_error("child failed");
}

// Meets two failures in one frame. The child throws in frame 1 and the co_await rethrows it here;
// control then reaches WaitUntil, whose first check throws at once, so both entries are stamped 1.
// Being caught, neither is logged, and the routine goes on in frame 2.
Routine CatchesChild(Journal& j) {
    try {
        co_await ThrowingChild();
    } catch (const std::logic_error& e) {
        j.push_back(At(e.what()));
    }
    try {
        // The explicit bool is needed: with no return statement the lambda's type would be deduced
        // as void, which is no predicate.
        co_await Engine::WaitUntil([]() -> bool { throw std::runtime_error("predicate failed"); });
    } catch (const std::runtime_error& e) {
        j.push_back(At(e.what()));
    }
    co_await Engine::NextFrame();
    j.push_back(At("parent goes on"));
}

TEST_F(RoutineTest, ExceptionStopsOnlyThatRoutine) {
    const auto thrower = host_.StartRoutine(ThrowsLater(journal_));
    host_.StartRoutine(Ticks(journal_, "t"));
    host_.StartRoutine(CatchesChild(journal_));
    Steps(3);
    EXPECT_FALSE(Rt().Routines().IsRunning(thrower));
    EXPECT_EQ(journal_, (Journal{"thrower@0", "t@0", "t@1", "child failed@1", "predicate failed@1", "t@2",
                                 "parent goes on@2", "t@3"}));
    const auto ex = Logged(Engine::LogLevel::Exception);
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].text, "routine failed");
    EXPECT_NE(ex[0].stackTrace.find("Host"), std::string::npos);
}

// One step of 0.3, still under the 1/3 cap on frame time, makes the four waits due together. They
// must resume by wake time, so c is started first but comes last; b1 and b2 tie and keep their
// start order.
TEST_F(RoutineTest, TimedWaitsResumeInWakeOrder) {
    auto wait = [](Journal& j, float seconds, std::string id) -> Routine {
        co_await Engine::WaitSeconds(seconds);
        j.push_back(id);
    };
    host_.StartRoutine(wait(journal_, 0.05f, "c"));
    host_.StartRoutine(wait(journal_, 0.01f, "a"));
    host_.StartRoutine(wait(journal_, 0.03f, "b1"));
    host_.StartRoutine(wait(journal_, 0.03f, "b2"));
    Rt().Step(0.3f);
    EXPECT_EQ(journal_, (Journal{"a", "b1", "b2", "c"}));
}

// The stopped waits would be due at 50 to 349 seconds, the live ones at 400. Stepping to 399
// passes each stale wake time while no live one is due, so an early entry would mean that an old
// wake-up reached a new routine. Two more seconds give 401 and wake the 300 live ones.
TEST_F(RoutineTest, StoppedWaitersNeverResumeWhileLiveOnesDo) {
    auto wait = [](Journal& j, float seconds, std::string id) -> Routine {
        co_await Engine::WaitRealtime(seconds);
        j.push_back(id);
    };
    std::vector<Engine::RoutineHandle> stopped;
    for (int i = 0; i < 300; ++i)
        stopped.push_back(host_.StartRoutine(wait(journal_, 50.0f + i, "stopped")));
    for (const auto& h : stopped)
        host_.StopRoutine(h);
    // New waiters reuse the freed slots; stale heap entries must not wake them.
    for (int i = 0; i < 300; ++i)
        host_.StartRoutine(wait(journal_, 400.0f, "live"));
    Rt().Step(399.0f);
    EXPECT_TRUE(journal_.empty());
    Rt().Step(2.0f);
    EXPECT_EQ(journal_, Journal(300, "live"));
    EXPECT_EQ(Rt().Routines().RunningCount(), 0u);
}

// Ticks writes before its first wait, so the empty journal shows that the body was never entered.
TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    host_.GameObject().SetActive(false);
    const auto handle = host_.StartRoutine(Ticks(journal_, "t"));
    EXPECT_FALSE(handle.Valid());
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(Logged(Engine::LogLevel::Error).size(), 1u);
}

// Hands the awaiting routine's frame address out and goes on at once.
struct FrameAddress {
    void** out;
    // Must be false: on true await_suspend is skipped and no handle would be passed in.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const noexcept {
        *out = h.address();
        // False cancels the suspension, so nothing has to resume the routine later.
        return false;
    }
    void await_resume() const noexcept {}
};

Routine Framed(void** out, bool wait) {
    co_await FrameAddress{out};
    if (wait) co_await Engine::NextFrame();
}

// Follows one frame through the pool. The first routine ends inside StartRoutine and leaves its
// frame spare, the second takes it, and the third, started while the second is suspended, must get
// another address. The same coroutine is used throughout, so the frame sizes match. Both waiters
// end during the two steps and give back two frames.
TEST_F(RoutineTest, FinishedFramesAreReusedAndLiveOnesNeverShared) {
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
    host_.StartRoutine(Framed(&first, false));
    // The pool is not tied to this test and may hold earlier frames, so later checks are relative
    // to this count.
    const std::size_t spare = Engine::RoutineFramePool::Spare();
    EXPECT_GE(spare, 1u);
    host_.StartRoutine(Framed(&second, true));
    EXPECT_EQ(second, first) << "the finished routine's frame goes to the next one of its size";
    EXPECT_EQ(Engine::RoutineFramePool::Spare(), spare - 1);
    host_.StartRoutine(Framed(&third, true));
    EXPECT_NE(third, second) << "a suspended routine keeps its frame";
    const std::size_t whileWaiting = Engine::RoutineFramePool::Spare();
    Steps(2);
    EXPECT_EQ(Engine::RoutineFramePool::Spare(), whileWaiting + 2);
}

} // namespace
} // namespace EngineTest
