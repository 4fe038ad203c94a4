/*
 * Runs the whole client against a server in the same process and lets a test drive and observe
 * both. StartServer builds the server's settings text and keeps the ports it got; Launch creates
 * the runtime, points the client at those ports and enters its start-up; PumpUntil and Advance
 * then run frames. Results come from two records: log lines collected by a subscription that lasts
 * as long as the fixture, and message counters hooked up at each Launch. So WatchCtrl has to come
 * before Launch, and StartServer before a Launch that uses the fixture's own URL.
 */
#include "ServicesFixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "channel/Channel.h"
#include "framework/Delegate.h"
#include "framework/config/JsonConfigParser.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/ModelDispatcher.h"
#include "framework/launch/App.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppGlobal.h"
#include "framework/launch/FApplication.h"
#include "framework/module/GlobalMgr.h"
#include "framework/module/ModuleMgr.h"
#include "framework/timer/GameTime.h"
#include "game/AppInfoRedirection.h"
#include "game/AppProjectInfo.h"
#include "game/MainLauncher.h"
#include "platform/DesktopNativeApi.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "support/TempDir.h"

namespace ServicesTest {

namespace {
constexpr auto kIoWait = std::chrono::seconds(10);
}

ServicesFixture::ServicesFixture() {
    root_ = TestSupport::MakeTempDir("pinvale-services");
    dataPath_ = root_ / "data";
    assetsPath_ = PINVALE_PACKAGED_ASSETS;
    // Both clocks start at the same moment, but Advance moves only clock_; a test that needs
    // server time to pass moves serverClock_ itself.
    serverClock_ = std::make_shared<Server::ManualClock>(clock_.UnixMilliseconds());
    Server::ServerLog::SetLevel(Server::LogLevel::Off);
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    logToken_ =
        Engine::EngineLog::Subscribe([this](Engine::LogLevel, const std::string& text, const std::string&) {
            std::lock_guard lock(logMutex_);
            // Without a runtime there is no game time, so such a line is stamped -1.
            lines_.emplace_back(Engine::Runtime::Exists() ? Engine::Runtime::Current().GetTime().time : -1.0f,
                                text);
        });
}

ServicesFixture::~ServicesFixture() {
    // The client closes first, so StopServer finds no runtime and simply waits. The subscription
    // captures this and must end before the members go; the folder goes last because both sides
    // keep files in it.
    if (runtime_) Shutdown();
    StopServer();
    Engine::EngineLog::Unsubscribe(logToken_);
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
    std::filesystem::remove_all(root_);
}

void ServicesFixture::StartServer(const ServerOptions& options) {
    // The ports start at 0, which asks the system for free ones; the real numbers are stored after
    // Start. A restart formats those numbers and the same data_dir, so a client can reconnect to
    // an unchanged URL.
    StopServer();
    // A TOML key belongs to the nearest table header above it, so extraServer stands before the
    // first listener and extraGame at the end of [game]. The login_burst default is left out when
    // extraGame names that key, since TOML rejects a key defined twice.
    const std::string toml = fmt::format(
        R"(
[server]
threads = 2
{extraServer}
[[listener]]
address = "127.0.0.1"
port = {plain}
[[listener]]
address = "127.0.0.1"
port = {tls}
tls = true
[tls]
generate_if_missing = true
[storage]
data_dir = "{dir}"
[game]
package_id = "com.nuvotaro.pinvale"
aes_key = "Pv1pS5iM7iD9jJ3c"
aes_iv = "Lc3hZ8dF1jS5vY0e"
{burst}
tables = "../config/config.json"
tables_version = "{version}"
operation_config = "operation.json"
{extra}
)",
        fmt::arg("plain", plainPort_), fmt::arg("tls", tlsPort_),
        fmt::arg("dir", (root_ / "server").string()), fmt::arg("version", options.tablesVersion),
        fmt::arg("extra", options.extraGame),
        // Tests log in often; the limit is raised unless a test sets its own.
        fmt::arg("burst",
                 options.extraGame.find("login_burst") == std::string::npos ? "login_burst = 100" : ""),
        fmt::arg("extraServer", options.extraServer));
    server_ = std::make_unique<Server::GameServer>(
        Server::ServerSettings::Parse(toml, assetsPath_ / "server"), serverClock_);
    server_->Start();
    plainPort_ = server_->PlainPort();
    tlsPort_ = server_->TlsPort();
}

void ServicesFixture::StopServer() {
    if (!server_) return;
    // The server closes each session and waits for its close handshake, which a connected
    // client answers only while its frames run.
    std::atomic<bool> stopped = false;
    // Stop runs on its own thread so that this one can step the client meanwhile. If pumping times
    // out, the join still waits for Stop to return; it must precede the reset, because the thread
    // uses server_ and the local flag.
    std::thread stopper([&] {
        server_->Stop();
        stopped = true;
    });
    if (runtime_) PumpUntil([&] { return stopped.load(); });
    stopper.join();
    server_.reset();
}

std::string ServicesFixture::ServerUrl(bool tls) const {
    return fmt::format("{}://127.0.0.1:{}/8056/", tls ? "wss" : "ws", tls ? tlsPort_ : plainPort_);
}

void ServicesFixture::Launch(bool tls, int verCode) {
    runtime_ = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{dataPath_, assetsPath_, &clock_});
    Platform::DesktopSettings settings;
    settings.apiPrefix = "pinvale";
    settings.dataDir = dataPath_;
    settings.packageName = packageName_;
    settings.versionName = "1.2.3";
    settings.versionCode = verCode;
    settings.debugBuild = true;
    settings.networkOverride = "wifi";
    settings.facts.root = root_ / "machine";
    settings.facts.getEnv = [](const char* key) -> const char* {
        return std::string(key) == "LANG" ? "en_US.UTF-8" : nullptr;
    };
    Platform::DesktopNativeApi::Install(settings, Platform::DesktopNativeApi::SceneSink())
        .AttachTo(*runtime_);
    ProjectApp::AppInfoRedirection::ServerUrlOverride = clientUrl_.empty() ? ServerUrl(tls) : clientUrl_;
    ProjectApp::AppInfoRedirection::TlsCaFileOverride =
        tls && settingsPath_.empty() ? (root_ / "server" / "tls" / "server.crt").string() : "";
    ProjectApp::AppProjectInfo::SettingsPath = settingsPath_;
    // Counters go back to zero so that they cover one run only, and listeners are added anew
    // because DropRuntime clears the dispatcher. This precedes Main so that start-up messages
    // count. Each Seen sits behind a unique_ptr, so the captured pointer survives growth of the
    // vector.
    for (auto& seen : seen_) {
        seen->count = 0;
        seen->last.reset();
        Quillon::CtrlDispatcher::Instance().AddListener(
            seen->msg, Quillon::Delegate<void(const std::any&)>::From([s = seen.get()](const std::any& arg) {
                ++s->count;
                s->last = arg;
            }));
    }
    ProjectApp::MainLauncher::Main();
}

void ServicesFixture::Shutdown() {
    if (Quillon::App::currApplication) Quillon::App::currApplication->CloseApp();
    Quillon::App::currApplication = nullptr;
    DropRuntime();
}

void ServicesFixture::DropRuntime() {
    // The teardown still steps a frame and saves the store, so the runtime goes only after both.
    // The static state reset below it would otherwise carry the login, versions and parsed tables
    // of one run into the next.
    if (!runtime_) return;
    if (Quillon::GlobalMgr::HasInstance()) {
        Quillon::GlobalMgr::Instance().DisposeAllMgr();
        Quillon::GlobalMgr::Instance().Dispose();
    }
    ProjectApp::Channel::Dispose();
    // Iterates over a copy, so changes to the scene's own root list cannot disturb the loop.
    for (Engine::Transform* root : std::vector<Engine::Transform*>(runtime_->GetScene().Roots()))
        Engine::Destroy(root->Object());
    runtime_->Step(0.0f);
    if (Quillon::ModuleMgr::HasInstance()) Quillon::ModuleMgr::Instance().Dispose();
    Quillon::AppDispatcher::Instance().Clear();
    Quillon::CtrlDispatcher::Instance().Clear();
    Quillon::ModelDispatcher::Instance().Clear();
    runtime_->Store().Save();
    Platform::DesktopNativeApi::Uninstall();
    runtime_.reset();
    Quillon::GameTime::SetSource(nullptr);
    Quillon::AppGlobal::IsLoginSucceed = false;
    Quillon::AppGlobal::IsGameStart = false;
    Quillon::AppConst::ConfigServerVersion.reset();
    Quillon::JsonConfigParser::ResetAllConfigDict();
}

bool ServicesFixture::PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kIoWait;
    // The condition is tested before the first frame, so one that already holds costs none. The
    // limit uses real time because the fake clock stands still here. A timeout only returns false;
    // the caller has to check it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runtime_->Step(0.0f);
        std::this_thread::yield();
    }
    return true;
}

void ServicesFixture::Advance(float seconds, float dt) {
    // Rounds up to whole frames: 1.1 s at 0.25 gives 5 frames, or 1.25 s. The small subtraction
    // absorbs float noise, so a quotient of 4.00001 still gives 4.
    const int steps = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    // Real time passes with the frames, as on a device: the connection's timers read the clock.
    for (int i = 0; i < steps; ++i) {
        clock_.AdvanceSeconds(dt);
        runtime_->Step(dt);
    }
}

void ServicesFixture::WatchCtrl(std::uint32_t msg) {
    seen_.push_back(std::make_unique<Seen>(msg));
}

int ServicesFixture::CtrlCount(std::uint32_t msg) const {
    for (const auto& seen : seen_)
        if (seen->msg == msg) return seen->count;
    // Fails the test, so that a forgotten WatchCtrl is not mistaken for a message that never came.
    ADD_FAILURE() << "controller message " << msg << " is not watched";
    return 0;
}

std::any ServicesFixture::LastCtrlArg(std::uint32_t msg) const {
    for (const auto& seen : seen_)
        if (seen->msg == msg) return seen->last;
    // An empty result means either unwatched or not yet received; unlike CtrlCount, this reports
    // no failure.
    return {};
}

std::vector<std::string> ServicesFixture::Lines() const {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> out;
    for (const auto& [time, text] : lines_)
        out.push_back(text);
    return out;
}

std::vector<float> ServicesFixture::TimesOf(const std::string& line) const {
    std::lock_guard lock(logMutex_);
    std::vector<float> out;
    for (const auto& [time, text] : lines_)
        if (text == line) out.push_back(time);
    return out;
}

std::vector<std::string> ServicesFixture::SentTexts(const std::string& name) const {
    std::vector<std::string> sent;
    for (const std::string& line : Lines())
        for (const char* word : {"[WSNetMgr]SendRequest: ", "[WSNetMgr]ImmediateSendRequest: "}) {
            // A logged "[WSNetMgr]SendRequest: Login\n{}" yields "{}" for the name Login. The
            // newline in the prefix keeps a longer name such as LoginExtra from matching.
            const std::string head = word + name + "\n";
            if (line.rfind(head, 0) == 0) sent.push_back(line.substr(head.size()));
        }
    return sent;
}

std::string ServicesFixture::LastSent(const std::string& name) const {
    const std::vector<std::string> sent = SentTexts(name);
    return sent.empty() ? std::string() : sent.back();
}

int ServicesFixture::SentCount(const std::string& name) const {
    return static_cast<int>(SentTexts(name).size());
}

Server::Account ServicesFixture::ServerAccount() {
    // The id comes from the client's own user info, so the client must have logged in first; an id
    // the store does not know throws.
    const std::string uid = Quillon::App::UserInfo.userId;
    std::optional<Server::Account> account;
    server_->GetStore().Run([&](Server::StoreTx& tx) { account = tx.FindAccount(uid); });
    if (!account) throw std::runtime_error("no server account " + uid);
    return *account;
}

} // namespace ServicesTest
