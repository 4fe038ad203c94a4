#pragma once
// The whole client start-up on a stepped runtime against the reference server in this process on
// loopback ports, with real files in a fresh folder and fake clocks on both sides. Waits on the
// sockets are bounded; game time moves only when a test steps it.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "server/Clock.h"
#include "server/Server.h"
#include "server/Store.h"
#include "support/LaunchConstantsGuard.h"

namespace ServicesTest {

struct ServerOptions {
    std::string tablesVersion = "20261222000001"; // not the packaged version: a download is due
    std::string extraGame;                        // more [game] lines
    std::string extraServer;                      // more [server] lines
};

// A server whose tables are the ones packaged with the client: nothing to download.
inline ServerOptions Packaged(std::string extraGame = "") {
    return ServerOptions{"20200311155432", std::move(extraGame), ""};
}

class ServicesFixture : public ::testing::Test {
protected:
    // Put back when the test ends: a start-up and the channel change them.
    TestSupport::LaunchConstantsGuard launchConstants_;
    ServicesFixture();
    ~ServicesFixture() override;

    // Starts (or restarts on the same ports and database) the server.
    void StartServer(const ServerOptions& options = ServerOptions{});
    void StopServer();
    // "ws://…" of the plain listener, or "wss://…" of the TLS one.
    std::string ServerUrl(bool tls) const;

    // Runs the client's start-up; the channel's version code is `verCode`.
    void Launch(bool tls = false, int verCode = 7);
    // Closes the modules and managers as the application does at its end, then drops the runtime;
    // a later Launch starts a new run over the same data folder.
    void Shutdown();

    // Frames of no game time until `done`, for at most a few seconds of socket I/O.
    bool PumpUntil(const std::function<bool()>& done);
    // Moves game time and the clock forward in frames of `dt`, pumping the sockets on the way.
    void Advance(float seconds, float dt = 0.25f);

    // Counts controller messages of the current run.
    int CtrlCount(std::uint32_t msg) const;
    std::any LastCtrlArg(std::uint32_t msg) const;
    void WatchCtrl(std::uint32_t msg);
    bool GameStarted() const { return CtrlCount(9) > 0; }

    // Log lines (information level) seen so far, and the game time each was written at.
    std::vector<std::string> Lines() const;
    std::vector<float> TimesOf(const std::string& line) const;
    bool HasLine(const std::string& line) const { return !TimesOf(line).empty(); }
    // The last sent message of that name, as its JSON text.
    std::string LastSent(const std::string& name) const;
    // How many messages of that name were sent.
    int SentCount(const std::string& name) const;

    Server::Account ServerAccount();

    std::filesystem::path root_;
    std::filesystem::path dataPath_;
    std::filesystem::path assetsPath_;
    Engine::FakeClock clock_{1'766'400'000'000, 0};
    std::shared_ptr<Server::ManualClock> serverClock_;
    std::unique_ptr<Server::GameServer> server_;
    std::unique_ptr<Engine::Runtime> runtime_;
    // Where Launch points the client instead of the server itself (a relay in between).
    std::string clientUrl_;
    // The package name the device reports; another one makes the server refuse every login.
    std::string packageName_ = "com.nuvotaro.pinvale";
    // A deployment settings file in place of the packaged one; with it, "wss:" trusts only the
    // CA the file names.
    std::string settingsPath_;

private:
    void DropRuntime();
    std::vector<std::string> SentTexts(const std::string& name) const;

    std::uint16_t plainPort_ = 0, tlsPort_ = 0;
    Engine::EngineLog::Token logToken_ = 0;
    mutable std::mutex logMutex_;
    std::vector<std::pair<float, std::string>> lines_;
    struct Seen {
        explicit Seen(std::uint32_t id) : msg(id) {}
        std::uint32_t msg;
        int count = 0;
        std::any last;
    };
    std::vector<std::unique_ptr<Seen>> seen_;
};

} // namespace ServicesTest
