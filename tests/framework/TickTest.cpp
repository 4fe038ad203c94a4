/*
 * Drives the tick, timer and routine managers through whole engine frames and checks what ran and
 * in which order. Step advances the fixture's runtime, optionally by a count of frames and a frame
 * time, and the managers call back from there. Tick functions report through one shared list,
 * while the timer and routine tests count in locals captured by reference.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/Routine.h"
#include "framework/timer/RoutineMgr.h"
#include "framework/timer/TickUpdateMgr.h"
#include "framework/timer/TimerMgr.h"
#include "framework/timer/TimerUtil.h"
#include "framework/timer/YieldConst.h"

using namespace FrameworkTest;
using Quillon::TickUpdateMgr;
using Quillon::TickUpdateType;

namespace {

// Global because the ticks are registered as plain function pointers, which can't capture
// anything. The fixture's constructor empties it for each test.
std::vector<std::string> g_ticks;
void TickA() {
    g_ticks.push_back("a");
}
void TickB() {
    g_ticks.push_back("b");
}
void TickFail() {
    g_ticks.push_back("fail");
    throw std::runtime_error("[Tick]fail");
}
void TickGeneral() {
    g_ticks.push_back("general");
}

class TickTest : public FrameworkFixture {
protected:
    TickTest() { g_ticks.clear(); }
};

TEST_F(TickTest, SlotsRunByPriorityAndKindAndSurviveErrors) {
    TickUpdateMgr& mgr = *TickUpdateMgr::Instance();
    mgr.Add(&TickB, TickUpdateType::PerFrame, 9); // clamped to slot 4
    mgr.Add(&TickFail, TickUpdateType::PerFrame, 0);
    mgr.Add(&TickA, TickUpdateType::PerFrame, -3); // clamped to slot 0
    mgr.Add(&TickA, TickUpdateType::AfterFrame, 2);
    mgr.AddUpdate(&TickGeneral);
    Step();
    // The general update comes first, then slot 0 in order of adding (fail, a), then slot 4 (b),
    // and last the after-frame tick. The throw in TickFail is logged and doesn't stop the ticks
    // behind it.
    EXPECT_EQ(g_ticks, (std::vector<std::string>{"general", "fail", "a", "b", "a"}));
    EXPECT_TRUE(log_.Has(Engine::LogLevel::Error, "[Tick]fail"));

    g_ticks.clear();
    // Removal names the slot after clamping: added with 9, removed with 4.
    mgr.Remove(&TickB, TickUpdateType::PerFrame, 4);
    mgr.Remove(&TickFail, TickUpdateType::PerFrame, 0);
    mgr.Remove(&TickA, TickUpdateType::PerFrame, 0);
    mgr.Remove(&TickA, TickUpdateType::AfterFrame, 2);
    mgr.RemoveUpdate(&TickGeneral);
    mgr.Add(&TickA, TickUpdateType::PhysicsStep, 1);
    mgr.Add(&TickB, static_cast<TickUpdateType>(7), 1);
    EXPECT_TRUE(log_.Has(Engine::LogLevel::Error, "[TickUpdateMgr]Unknown TickUpdateType 7"));
    Step(1, 0.05f); // two physics steps of 0.02 s
    // Only TickA ran, once per physics step; the unknown type 7 was logged and TickB was not
    // registered.
    EXPECT_EQ(g_ticks, (std::vector<std::string>{"a", "a"}));
}

TEST_F(TickTest, GlobalTimersRunOnEngineGameTime) {
    Quillon::TimerMgr& timers = *Quillon::TimerMgr::Instance();
    timers.Init();
    int fired = 0;
    Quillon::TimerUtil::GlobalTimer()->AddRepeatTimer(2, 1.0f, [&](Quillon::TimerInfo&) { ++fired; });
    Rt().GetTime().timeScale = 0.0f; // frozen game time: nothing fires
    Step(20);
    EXPECT_EQ(fired, 0);
    Rt().GetTime().timeScale = 1.0f;
    // 25 steps of 0.1 s make 2.5 s of game time, enough for firings at 1 s and 2 s.
    Step(25, 0.1f);
    EXPECT_EQ(fired, 2);

    // The game-play timer is made again after its component is gone.
    Quillon::Timer* gamePlay = Quillon::TimerUtil::GamePlayTimer();
    ASSERT_NE(gamePlay, nullptr);
    EXPECT_EQ(Quillon::TimerUtil::GamePlayTimer(), gamePlay);
    gamePlay->Destroy();
    Step();
    EXPECT_NE(Quillon::TimerUtil::GamePlayTimer(), nullptr);
    EXPECT_TRUE(Quillon::TimerUtil::GamePlayTimer()->IsActiveAndEnabled());
}

Engine::Routine CountFrames(int& frames) {
    // Has no end of its own, so it must be stopped before the caller's frames variable goes away.
    for (;;) {
        co_await Quillon::YieldConst::WaitForNextFrame;
        ++frames;
    }
}

TEST_F(TickTest, RoutineMgrWaitsForFramesAndStopsItsRoutines) {
    Quillon::RoutineMgr& routines = *Quillon::RoutineMgr::Instance();
    int called = 0, frames = 0;
    routines.WaitForFrames(0, [&] { ++called; });
    // A wait of zero frames calls back at once, without a step.
    EXPECT_EQ(called, 1);
    routines.WaitForFrames(3, [&] { ++called; });
    routines.StartRoutine(CountFrames(frames));
    Step(2);
    EXPECT_EQ(called, 1);
    // The wait for 3 frames ends on the third step, not the second.
    Step();
    EXPECT_EQ(called, 2);
    routines.StopAllRoutine();
    const int seen = frames;
    Step(3);
    EXPECT_EQ(frames, seen);
}

} // namespace
