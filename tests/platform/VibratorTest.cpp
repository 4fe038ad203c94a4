/*
 * Checks that a buzz is timed in real time even with the game clock stopped, that the camera is
 * back at its own position between frames, and that a pattern loops, can be cancelled and ends at
 * once when it has no duration.
 */
#include "platform/Vibrator.h"

#include "engine/render/Camera.h"
#include "support/MediaHarness.h"

#include <gtest/gtest.h>

namespace {

using Platform::Vibrator;

TEST(VibratorTest, PatternsBuzzOnRealTimeAndTheCameraComesBack) {
    MediaTest::Harness rt;
    Engine::SceneObject& cameraObject = rt.Sc().CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Engine::Camera>();
    cameraObject.GetTransform().SetLocalPosition({1, 2, -10});

    rt.Rt().GetTime().timeScale = 0; // a stopped game still buzzes
    Vibrator::Vibrate(60);
    EXPECT_TRUE(Vibrator::Buzzing());
    rt.Steps(2);
    EXPECT_TRUE(Vibrator::Buzzing());
    EXPECT_EQ(cameraObject.GetTransform().LocalPosition(), (Engine::Vector3{1, 2, -10}))
        << "the nudge is taken back after every frame";
    rt.Steps(2);
    EXPECT_FALSE(Vibrator::Buzzing());
    rt.Rt().GetTime().timeScale = 1;

    // Wait 40, on 40, wait 40, looping back to the first "on".
    Vibrator::Vibrate({40, 40, 40}, 1);
    EXPECT_FALSE(Vibrator::Buzzing());
    // The values fit frames of 20 ms: the first wait ends at 40 ms on frame 1, the buzz at 80 ms
    // on frame 3, and the last wait at 120 ms on frame 5, where index 1 starts again.
    const std::vector<bool> expected{false, true, true, false, false, true, true, false};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        rt.Steps(1);
        EXPECT_EQ(Vibrator::Buzzing(), expected[i]) << "frame " << i;
    }
    Vibrator::Cancel();
    EXPECT_FALSE(Vibrator::Buzzing());
    Vibrator::Vibrate({0, 0}, 0); // nothing to loop over: ends instead of spinning
    EXPECT_FALSE(Vibrator::Buzzing());
}

} // namespace
