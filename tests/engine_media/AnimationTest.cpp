/*
 * Drives AnimationPlayback without a scene, in fixed 0.02 s steps, and checks on which step each
 * event fires and when states change. The same clips serve as a one-shot and as a loop, at
 * different speeds and starting points. The end of the test samples two curves directly, one
 * blended between keys and one held.
 */
#include "engine/anim/AnimationPlayback.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Steps at 50 Hz and records the step (1-based) at which each event fired.
std::vector<std::pair<std::string, int>> RunSteps(AnimationPlayback& p, int steps) {
    // Names are copied out of the pointers, so the result does not depend on how long the clips
    // live.
    std::vector<std::pair<std::string, int>> fired;
    for (int i = 1; i <= steps; ++i) {
        std::vector<const std::string*> out;
        p.Advance(0.02f, out);
        for (const std::string* e : out)
            fired.emplace_back(*e, i);
    }
    return fired;
}

} // namespace

TEST(AnimationPlayback, EventsFireAtTheirTimeAtAnySpeedAndTriggersSwitchState) {
    auto throwClip = std::make_shared<AnimationClip>("Throw", 1.0f);
    throwClip->Event(0.0f, "PlayThrow").Event(0.5f, "ThrowFromHand").Event(1.0f, "EndThrowing");
    auto idle = std::make_shared<AnimationClip>("Idle", 0.4f, true);
    idle->Event(0.2f, "Blink");

    for (float speed : {1.0f, 2.0f}) {
        AnimationPlayback p;
        p.AddState("Idle", idle);
        // The empty trigger name marks the exit transition, taken when the clip ends; a named one
        // waits for SetTrigger.
        p.AddState("Throw", throwClip).transitions.push_back({"", "Idle"});
        p.speed = speed;
        p.Play("Throw");
        // One step covers 0.02 * speed seconds of the clip. The event at 0.5 s falls on step 25 at
        // speed 1, and at speed 2 on step 13, as 12.5 is rounded up. Sixty steps run past the end
        // in both cases, so blinks from Idle may follow the three events checked.
        auto fired = RunSteps(p, 60);
        ASSERT_GE(fired.size(), 3u) << speed;
        EXPECT_EQ(fired[0], std::make_pair(std::string("PlayThrow"), 1));
        EXPECT_EQ(fired[1],
                  std::make_pair(std::string("ThrowFromHand"), static_cast<int>(std::ceil(25 / speed))));
        EXPECT_EQ(fired[2], std::make_pair(std::string("EndThrowing"), static_cast<int>(50 / speed)));
        EXPECT_TRUE(p.IsInState("Idle")); // a one-shot clip leaves by its exit transition
    }

    AnimationPlayback loop;
    loop.AddState("Idle", idle).transitions.push_back({"Win", "Win"});
    loop.AddState("Win", throwClip);
    loop.Play("Idle", 0.75f); // starts at 0.3 s: the first blink is a cycle later
    // From 0.3 s it takes 0.1 s to wrap and 0.2 s more to reach the blink, so 15 steps. The next
    // comes one 0.4 s cycle, or 20 steps, later; a third would need step 55.
    auto blinks = RunSteps(loop, 40);
    ASSERT_EQ(blinks.size(), 2u);
    EXPECT_EQ(blinks[0].second, 15);
    EXPECT_EQ(blinks[1].second, 35);
    loop.SetTrigger("Win");
    std::vector<const std::string*> out;
    loop.Advance(0.02f, out);
    EXPECT_TRUE(loop.IsInState("Win"));
    EXPECT_FALSE(loop.TriggerSet("Win")); // consumed
    loop.SetTrigger("Other");
    loop.ResetTrigger("Other");
    EXPECT_FALSE(loop.TriggerSet("Other"));
    EXPECT_THROW(loop.Play("Nope"), std::invalid_argument);

    AnimationCurve c{"", AnimProperty::PositionX, {{0, 0}, {1, 10}}, {}};
    EXPECT_FLOAT_EQ(c.Sample(0.25f), 2.5f);
    // Sprite keys are indices, so the value holds until the next key instead of blending: still 0
    // at 0.49, 1 from 0.5 on.
    AnimationCurve s{"", AnimProperty::Sprite, {{0, 0}, {0.5f, 1}}, {}};
    EXPECT_FLOAT_EQ(s.Sample(0.49f), 0);
    EXPECT_FLOAT_EQ(s.Sample(0.5f), 1);
}
