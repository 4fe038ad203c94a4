/*
 * Tests three timers against a hand-driven clock. The fixture makes its now field the GameTime
 * source, and a timer acts only when a test adds to it or calls Pass, so each firing time is
 * exact. Timer hands out info objects, SimpleTimer identifies an entry by its callback, and
 * HeavyTimer uses names and applies additions and removals at the next pass. Time has to be set
 * before Pass, since that is when due entries are found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/timer/GameTime.h"
#include "framework/timer/HeavyTimer.h"
#include "framework/timer/SimpleTimer.h"
#include "framework/timer/Timer.h"

using namespace Quillon;

namespace {

// Game time under the test's control; a pass is run at each step.
class TimerTest : public ::testing::Test {
protected:
    float now = 0.0f;
    void SetUp() override {
        GameTime::SetSource([this] { return now; });
    }
    // The source lambda holds this fixture's pointer, so it must be dropped before the fixture is
    // destroyed.
    void TearDown() override { GameTime::SetSource(nullptr); }

    template <class T> void RunTo(T& timer, float until, float step = 0.5f) {
        // until is an absolute time, not a duration, and now carries over between calls. The small
        // tolerance keeps the last step from being lost to float rounding: from 0 to 1.5 in steps
        // of 0.5 gives passes at 0.5, 1.0 and 1.5.
        while (now + step <= until + 1e-4f) {
            now += step;
            timer.Pass();
        }
    }
};

TEST_F(TimerTest, ModesFireAsCounted) {
    struct Case {
        const char* name;
        int repeatCount;
        float interval;
        float runFor;
        std::vector<float> expected;
    };
    // Intervals are multiples of the 0.5 step, so firings land exactly on a pass and the recorded
    // times can be compared for equality.
    const Case cases[] = {
        {"one-shot", 1, 1.0f, 5.0f, {1.0f}},
        {"repeat three", 3, 1.0f, 6.0f, {1.0f, 2.0f, 3.0f}},
        {"loop", -1, 2.0f, 6.0f, {2.0f, 4.0f, 6.0f}},
        {"repeat count 0 becomes endless", 0, 1.5f, 6.0f, {1.5f, 3.0f, 4.5f, 6.0f}},
        {"zero interval loop fires once at add", -1, 0.0f, 3.0f, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before the timer is made, as the schedule counts from the time of adding.
        now = 0.0f;
        Timer timer;
        std::vector<float> fired;
        auto info =
            timer.AddRepeatTimer(c.repeatCount, c.interval, [&](TimerInfo&) { fired.push_back(now); });
        ASSERT_TRUE(info);
        RunTo(timer, c.runFor);
        EXPECT_EQ(fired, c.expected);
        // Entries with a finite count, or with no interval, must have left the timer by now. The
        // endless loops are still in it and are skipped here.
        if (c.repeatCount > 0 || c.interval <= 0.0f) {
            EXPECT_EQ(timer.Count(), 0u);
            timer.RemoveTimer(info.get()); // already gone: nothing happens
        }
    }
}

TEST_F(TimerTest, LateFrameStretchesScheduleAndFiresOnce) {
    Timer timer;
    int fired = 0;
    timer.AddLoopTimer(1.0f, [&](TimerInfo&) { ++fired; });
    now = 3.5f; // three periods late
    timer.Pass();
    EXPECT_EQ(fired, 1);
    now = 4.0f;
    timer.Pass();
    EXPECT_EQ(fired, 1); // next firing measured from 3.5
    now = 4.5f;
    timer.Pass();
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, ReactivationRestartsPeriod) {
    Timer timer;
    std::vector<float> fired;
    auto info = timer.AddLoopTimer(2.0f, [&](TimerInfo&) { fired.push_back(now); });
    now = 1.0f;
    info->SetActive(false);
    RunTo(timer, 6.0f);
    info->SetActive(true);
    info->SetActive(true); // no change
    RunTo(timer, 8.0f);
    // The period starts afresh at 6.0, when the timer is switched on again, so it fires at 8.0.
    // The second of waiting before the pause is not credited.
    EXPECT_EQ(fired, std::vector<float>{8.0f});
    info->Dispose();
    EXPECT_EQ(timer.Count(), 0u);
}

TEST_F(TimerTest, RemovalDuringPassDoesNotStopCollectedEntry) {
    Timer timer;
    std::vector<std::string> fired;
    // Declared before the first callback, which captures it by reference, and filled in only
    // afterwards; the callback runs later, in Pass.
    TimerInfoPtr second;
    timer.AddTimer(1.0f, [&](TimerInfo&) {
        fired.push_back("first");
        timer.RemoveTimer(second.get());
        timer.AddTimer(0.5f, [&](TimerInfo&) { fired.push_back("added"); });
    });
    second = timer.AddLoopTimer(1.0f, [&](TimerInfo&) { fired.push_back("second"); });
    now = 1.0f;
    timer.Pass();
    // Both entries were due at 1.0 and collected together, so removing the second from inside the
    // first comes too late for this pass.
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
    now = 2.0f;
    timer.Pass();
    // The removed loop would have been due again at 2.0 but stays silent. The entry added at 1.0
    // with 0.5 s was due at 1.5 and fires on this next pass.
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "added"}));
}

int g_simpleFired = 0;
void SimpleHit() {
    ++g_simpleFired;
}

TEST_F(TimerTest, SimpleTimerReplacesDueTimeOfSameCallback) {
    SimpleTimer timer;
    g_simpleFired = 0;
    SimpleTimer::Func f(&SimpleHit);
    timer.AddTimer(1.0f, f);
    timer.AddTimer(2.0f, f);
    RunTo(timer, 1.5f);
    // The second add moved the due time from 1.0 to 2.0 rather than making a second entry, so
    // nothing has fired at 1.5 and the total at 3.0 is 1.
    EXPECT_EQ(g_simpleFired, 0);
    RunTo(timer, 3.0f);
    EXPECT_EQ(g_simpleFired, 1);
    EXPECT_FALSE(timer.IsWaiting(f));

    timer.AddTimer(0.0f, f); // no delay: called at once
    EXPECT_EQ(g_simpleFired, 2);
    timer.AddTimer(1.0f, f);
    timer.RemoveTimer(f);
    RunTo(timer, 5.0f);
    EXPECT_EQ(g_simpleFired, 2);
}

TEST_F(TimerTest, HeavyPauseIsCreditedBack) {
    HeavyTimer timer;
    float firedAt = -1.0f;
    ASSERT_TRUE(timer.AddTimer("task", 10.0f, [&] { firedAt = now; }));
    timer.Pass(); // moves it to the running map at 0
    RunTo(timer, 4.0f);
    timer.BreakTimer("task");
    RunTo(timer, 5.0f);
    EXPECT_FLOAT_EQ(timer.GetTimerLeft("task"), 5.0f); // keeps shrinking while paused
    RunTo(timer, 7.0f);
    timer.ResumeTimer("task");
    // Resuming gives back the paused time: 3.0 would be left at 7.0, plus the 3.0 spent paused
    // since 4.0, makes 6.0 and moves the firing from 10.0 to 13.0.
    EXPECT_FLOAT_EQ(timer.GetTimerLeft("task"), 6.0f);
    RunTo(timer, 12.5f);
    EXPECT_LT(firedAt, 0.0f);
    RunTo(timer, 13.0f);
    EXPECT_FLOAT_EQ(firedAt, 13.0f);
    EXPECT_TRUE(timer.IsRunning("task")); // removal applies at the next pass
    timer.Pass();
    EXPECT_FALSE(timer.IsRunning("task"));
}

TEST_F(TimerTest, HeavySameFrameAddRemoveAndPrefixes) {
    HeavyTimer timer;
    int a = 0, repeat = 0;
    EXPECT_TRUE(timer.AddTimer("a", 1.0f, [&] { ++a; }));
    EXPECT_FALSE(timer.IsRunning("a"));
    EXPECT_FALSE(timer.RemoveTimer("a")); // not running yet
    EXPECT_TRUE(timer.AddRepeatTimer("boost_x", 1.0f, [&] { ++repeat; }));
    EXPECT_TRUE(timer.AddTimer("boost_y", 5.0f, [&] {}));
    timer.Pass();
    EXPECT_TRUE(timer.IsRunning("a"));
    // Of the two matching timers, with 1.0 and 5.0 left, the shorter time is returned.
    EXPECT_FLOAT_EQ(timer.GetTimerLeftWithPrefix("boost_"), 1.0f);
    RunTo(timer, 3.0f);
    EXPECT_EQ(a, 1);
    // The repeating timer started at 0 and fired at 1, 2 and 3, while the plain one fired once.
    EXPECT_EQ(repeat, 3);
    timer.BreakTimerWithPrefix("boost_");
    RunTo(timer, 6.0f);
    EXPECT_EQ(repeat, 3);
    timer.ResumeTimerWithPrefix("boost_");
    // Clearing takes effect at the pass that follows, which is why the names are checked only
    // after it.
    timer.ClearTimerWithPrefix("boost_");
    timer.Pass();
    EXPECT_FALSE(timer.IsRunning("boost_x"));
    EXPECT_FALSE(timer.IsRunning("boost_y"));
}

TEST_F(TimerTest, HeavyNonPositiveDurations) {
    HeavyTimer timer;
    int called = 0;
    std::vector<std::any> seen;
    EXPECT_FALSE(timer.AddTimer("n", 0.0f, [&] { ++called; }));
    EXPECT_FALSE(
        timer.AddTimer("n", -1.0f, [&](const std::vector<std::any>& args) { seen = args; }, {std::any(3)}));
    FrameworkTest::LogCapture log;
    EXPECT_FALSE(timer.AddRepeatTimer("r", 0.0f, [&] { ++called; }));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error,
                        "[HeavyTimer]Add Repeat Timer Error: Time is Not Greater Than Zero"));
    EXPECT_FALSE(timer.AddTimer("", 1.0f, [&] { ++called; }));
    // Checked before any Pass: a non-positive one-time timer runs its callback inside AddTimer and
    // still returns false, while a repeating one is refused with an error and no call.
    EXPECT_EQ(called, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(seen[0]), 3);
    timer.Pass();
    EXPECT_FALSE(timer.IsRunning("n"));
    EXPECT_FALSE(timer.IsRunning("r"));
}

} // namespace
