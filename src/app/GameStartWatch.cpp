/*
 * Measures how long the game takes to start and keeps the reason when something goes wrong. The
 * constructor subscribes to the start message and two failure messages, and adds a hook that asks
 * the runtime to quit after a start or at the time limit. WatchLogin adds the login answer as
 * another source of failures. Report then gives the figures of a start, and Reason explains a
 * missing one. The listeners and the hook capture this object, so it must outlive their last call.
 */
#include "GameStartWatch.h"

#include "appmsg/CtrlMsg.h"
#include "engine/Runtime.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "net/WSNetDispatcher.h"
#include "net/WSNetMgr.h"
#include "net/protocol/WSNetMsg.h"

#include <any>
#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

namespace {

// VmRSS of /proc/self/status, in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    // The 6 skips "VmRSS:"; strtol passes over the blanks and stops at the unit, so "VmRSS:
    // 51200 kB" gives 51200.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    // Reached when the file cannot be opened or has no such line.
    return 0;
}

} // namespace

GameStartWatch::GameStartWatch(Engine::Runtime& rt, float timeoutSeconds,
                               std::chrono::steady_clock::time_point start)
    : runtime(rt), mainStart(start) {
    using Listener = Quillon::Delegate<void(const std::any&)>;
    Quillon::CtrlDispatcher::Instance().AddListener(
        ProjectApp::CtrlMsg::Game_Start, Listener::From([this](const std::any&) { OnGameStart(); }));
    auto& app = Quillon::AppDispatcher::Instance();
    app.AddListener(Quillon::AppMsg::WebSocketServer_ConnectNoNetwork,
                    Listener::From([this](const std::any&) { OnNoNetwork(); }));
    app.AddListener(Quillon::AppMsg::System_ConfigInitError,
                    Listener::From([this](const std::any&) { OnConfigError(); }));
    runtime.AddPlatformEventsHook([this, timeoutSeconds] {
        // The limit counts on the runtime's clock, not from mainStart. A recorded failure does not
        // end the wait early.
        if (started || runtime.GetTime().realtimeSinceStartup >= timeoutSeconds) runtime.RequestQuit();
    });
}

void GameStartWatch::WatchLogin() {
    // Without a dispatcher instance nothing is subscribed, so this has to be called once one
    // exists.
    if (auto* net = Quillon::WSNetDispatcher::Instance())
        net->AddListener(ProjectApp::Protocol::WSNetMsg::S2C_reg_login,
                         Quillon::OnProtoMsgEvent::From(
                             [this](ProjectApp::Protocol::BaseS2CJsonProto& msg) { OnLogin(msg.err); }));
}

void GameStartWatch::OnGameStart() {
    // Only the first start counts; a repeated message would overwrite the figures.
    if (started) return;
    started = true;
    using namespace std::chrono;
    // The steady clock gives a duration that clock adjustments cannot distort; the wall clock
    // below gives a moment to compare with other processes.
    startMs = duration<double, std::milli>(steady_clock::now() - mainStart).count();
    startEpochMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    residentKiB = ResidentKiB();
}

std::string GameStartWatch::Report() const {
    return fmt::format("game started {:.1f} ms after main (wall clock {} ms), resident {} KiB", startMs,
                       startEpochMs, residentKiB);
}

void GameStartWatch::OnNoNetwork() {
    failure = "no network";
}

void GameStartWatch::OnConfigError() {
    failure = "configuration error";
}

void GameStartWatch::OnLogin(const std::string& err) {
    // An empty err leaves an earlier failure in place.
    if (!err.empty()) failure = "login error " + err;
}

// Goes from the most specific cause to the least: a recorded failure, then no connection, then a
// connection without a login answer.
std::string GameStartWatch::Reason() const {
    if (!failure.empty()) return failure;
    const Quillon::WSNetMgr& net = Quillon::WSNetMgr::Instance();
    if (!net.isConnected) return "the server cannot be reached";
    return "no login answer (connection state " + std::to_string(static_cast<int>(net.State())) + ")";
}
