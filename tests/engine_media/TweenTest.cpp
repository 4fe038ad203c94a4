#include "engine/anim/TweenSystem.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(TweenSystem, DelayEaseCallbacksAndKills) {
    TweenSystem sys;
    float value = 0;
    int updates = 0, completes = 0;
    TweenRef t = sys.Start(1.0f, [&](float k) { value = Lerp(2, 10, k); })
                     .SetDelay(0.5f)
                     .SetEase(Ease::Linear)
                     .OnUpdate([&] { ++updates; })
                     .OnComplete([&] { ++completes; });
    for (int i = 0; i < 5; ++i)
        sys.Update(0.1f, 0.1f);
    EXPECT_EQ(value, 0); // still in its delay
    sys.Update(0.1f, 0.1f);
    sys.Update(0.4f, 0.4f);
    EXPECT_NEAR(value, 2 + 8 * 0.5f, 1e-4f);
    for (int i = 0; i < 10; ++i)
        sys.Update(0.1f, 0.1f);
    EXPECT_EQ(value, 10); // lands exactly on its end value
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_GT(updates, 2);

    // Kill all without completing, kill one with completing, dead targets end quietly.
    int done = 0;
    bool alive = true;
    sys.Start(1, nullptr).OnComplete([&] { ++done; });
    TweenRef b = sys.Start(1, nullptr).OnComplete([&] { ++done; });
    sys.Start(1, nullptr).OnComplete([&] { ++done; }).SetTarget([&] { return alive; });
    b.Kill(true);
    EXPECT_EQ(done, 1);
    alive = false;
    sys.Update(0.1f, 0.1f);
    EXPECT_EQ(sys.Count(), 1u);
    sys.KillAll();
    EXPECT_EQ(sys.Count(), 0u);
    sys.Update(2, 2);
    EXPECT_EQ(done, 1);

    // Time scale: a real-time tween advances while game time stands still.
    float r = 0;
    sys.Start(1, [&](float k) { r = k; }).SetIgnoreTimeScale().SetEase(Ease::Linear);
    sys.Update(0, 0.5f);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_EQ(sys.KillById(0), 1);
}

TEST(TweenSystem, EndedTweensReleaseTheirCallbacksAndComeBackFresh) {
    TweenSystem sys;
    auto held = std::make_shared<int>(0);
    int completes = 0;
    sys.Start(0.1f, [held](float) {})
        .SetDelay(0.2f)
        .SetIgnoreTimeScale()
        .SetId(7)
        .OnComplete([held, &completes] { ++completes; });
    EXPECT_EQ(held.use_count(), 3);
    sys.Update(1, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(held.use_count(), 1) << "an ended tween lets go of what its callbacks hold";

    // The recycled entry carries nothing of the old tween: no delay, id, time scale or callbacks.
    float value = -1;
    TweenRef next = sys.Start(1, 2, 4, [&](float v) { value = v; }).SetEase(Ease::Linear);
    sys.Update(0, 0.5f);
    EXPECT_EQ(value, 2) << "at its start: game time stood still";
    sys.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(sys.KillById(7), 0);
    sys.Update(0.5f, 0.5f);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(next.IsActive());
}
