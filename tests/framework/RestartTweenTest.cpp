#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/anim/TweenSystem.h"
#include "framework/launch/App.h"
#include "game/MainLauncher.h"
#include "platform/DesktopNativeApi.h"

using namespace FrameworkTest;

namespace {

class RestartTweenTest : public FrameworkFixture {
protected:
    ~RestartTweenTest() override { Platform::DesktopNativeApi::Uninstall(); }
};

} // namespace

// A restart destroys the scene's non-persistent roots; the tween and delayed-call driver is not
// one of them, so a call scheduled before the restart still fires after it.
TEST_F(RestartTweenTest, DelayedCallPendingAcrossARestartStillFires) {
    WriteLaunchAssets();
    UsePackagedTables();
    ProjectApp::MainLauncher::Main();
    int fired = 0;
    Engine::DelayedCall(1.0f, [&] { ++fired; });
    Step(2);
    Quillon::App::Restart();
    Step(3);
    EXPECT_EQ(fired, 0);
    Step(10);
    EXPECT_EQ(fired, 1);
    // And the driver still runs calls scheduled after the restart.
    Engine::DelayedCall(0.5f, [&] { ++fired; });
    Step(6);
    EXPECT_EQ(fired, 2);
}
