/*
 * Runs a ConnectionIndicator in a real runtime and checks its status text through connecting, a
 * busy server and the started game. The connection state and the start message are injected
 * through the singletons, and a step follows each change before the text is read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "appmsg/CtrlMsg.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "game/scene/ConnectionIndicator.h"
#include "net/WSNetMgr.h"
#include "support/TempDir.h"

namespace {

TEST(ConnectionIndicator, FollowsTheConnectionUntilTheGameStarts) {
    const TestSupport::TempDir folder("pinvale-connection-indicator");
    const auto& root = folder.path;
    // Time comes from a fake clock, so the test doesn't depend on real time.
    Engine::FakeClock clock{1'700'000'000'000, 0};
    {
        // The inner scope ends the runtime and media before the folder they were given is deleted.
        Engine::Runtime runtime(Engine::RuntimeOptions{root / "data", root / "assets", &clock});
        Engine::MediaOptions options;
        options.output = Engine::MediaOptions::Output::None;
        Engine::Media media(runtime, options);
        auto& indicator =
            runtime.GetScene().CreateObject("Net").AddComponent<ProjectApp::ConnectionIndicator>();
        runtime.Step(0.1f);
        EXPECT_EQ(indicator.Status(), "Connecting...");

        Quillon::WSNetMgr::Instance().SetState(Quillon::WSNetState::LoginFailed_MustDelay);
        runtime.Step(0.1f);
        EXPECT_EQ(indicator.Status(), "Server busy");

        Quillon::CtrlDispatcher::Instance().Dispatch(ProjectApp::CtrlMsg::Game_Start);
        runtime.Step(0.1f);
        EXPECT_EQ(indicator.Status(), "Online");

        // Destroyed, it stops listening: a later game start reaches nothing dead.
        runtime.GetScene().Destroy(indicator.GameObject());
        runtime.Step(0.1f);
        Quillon::CtrlDispatcher::Instance().Dispatch(ProjectApp::CtrlMsg::Game_Start);
        // Disposed explicitly, as the state set above lives in a singleton and not in the runtime.
        Quillon::WSNetMgr::Instance().Dispose();
    }
    std::filesystem::remove_all(root);
}

} // namespace
