/*
 * Steps a bare runtime with a startup screen and checks that its status text follows the
 * connection state and then the game's start. The network manager and the dispatcher are
 * singletons that outlive the runtime, so the screen must stop listening when destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "appmsg/CtrlMsg.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "game/StartupScreen.h"
#include "net/WSNetMgr.h"

namespace {

TEST(StartupScreen, FollowsTheConnectionUntilTheGameStarts) {
    const auto root = std::filesystem::temp_directory_path() / "pinvale-startup-screen";
    std::filesystem::remove_all(root);
    // The runtime gets this clock's address, so the clock is declared outside the block and
    // outlives it.
    Engine::FakeClock clock{1'700'000'000'000, 0};
    {
        Engine::Runtime runtime(Engine::RuntimeOptions{root / "data", root / "assets", &clock});
        Engine::MediaOptions options;
        options.output = Engine::MediaOptions::Output::None;
        Engine::Media media(runtime, options);
        ProjectApp::StartupScreen& screen = ProjectApp::StartupScreen::Create(runtime.GetScene());
        EXPECT_EQ(screen.Status(), "Connecting to the game server...");

        Quillon::WSNetMgr::Instance().SetState(Quillon::WSNetState::LoginFailed_MustDelay);
        runtime.Step(0.1f);
        EXPECT_EQ(screen.Status(), "The server is busy. Trying again shortly...");

        Quillon::CtrlDispatcher::Instance().Dispatch(ProjectApp::CtrlMsg::Game_Start);
        runtime.Step(0.1f);
        EXPECT_EQ(screen.Status(), "Signed in. Welcome back to the lanes!");

        // Destroyed, it stops listening: a later game start reaches nothing dead.
        runtime.GetScene().Destroy(screen.GameObject());
        runtime.Step(0.1f);
        Quillon::CtrlDispatcher::Instance().Dispatch(ProjectApp::CtrlMsg::Game_Start);
        Quillon::WSNetMgr::Instance().Dispose();
    }
    // Runs after the block, when the runtime using the folder is gone.
    std::filesystem::remove_all(root);
}

} // namespace
