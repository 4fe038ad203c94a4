#pragma once
// A stepped engine runtime with the transport initialised and the protocol registered.
#include "engine/Runtime.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppGlobal.h"
#include "net/NetConst.h"
#include "net/WSNetDispatcher.h"
#include "net/WSNetMgr.h"
#include "net/WSNetMgrRegister.h"
#include "net/protocol/EncryptConst.h"
#include "support/LaunchConstantsGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace NetTest {

inline constexpr const char* kPackage = "com.nuvotaro.pinvale";

class NetFixture : public ::testing::Test {
protected:
    // Put back when the test ends: a start-up and the channel change them.
    TestSupport::LaunchConstantsGuard launchConstants_;
    void SetUp() override {
        root = TestSupport::MakeTempDir("pinvale-net");
        std::filesystem::create_directories(root / "assets" / "Resources");
        runtime =
            std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{root / "data", root / "assets", &clock});
        // Each test's runtime quits at its end; the next one starts a fresh application.
        Quillon::SingletonMono<Quillon::WSNetDispatcher>::IsAppQuit = false;
        Quillon::AppConst::PackageName = kPackage;
        ProjectApp::Protocol::EncryptConst::Set("transport-key-16", "transport-iv-016");
        Quillon::AppGlobal::IsLoginSucceed = false;
        Quillon::AppGlobal::IsGameStart = false;
        Quillon::NetConst::NetAvailable = true;
        Quillon::NetConst::TlsCaFile.clear();
        mgr().Init();
        Quillon::WSNetMgrRegister::AutoRegisterProtoType();
        Quillon::WSNetMgrRegister::RegisterProtoLogIgnore();
    }

    void TearDown() override {
        mgr().Dispose();
        Quillon::AppDispatcher::Instance().Clear();
        runtime.reset();
        std::filesystem::remove_all(root);
    }

    static Quillon::WSNetMgr& mgr() { return Quillon::WSNetMgr::Instance(); }
    static Quillon::WSNetDispatcher& dispatcher() { return *Quillon::WSNetDispatcher::Instance(); }

    void Step() { runtime->Step(1.0f / 60.0f); }

    // Steps frames until `done` holds; socket tests wait on I/O, bounded by a wall-clock limit.
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::yield();
        }
        return true;
    }

    std::filesystem::path root;
    Engine::FakeClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
};

} // namespace NetTest
