// Login against the reference server: first login and game start, the two game-settings paths,
// reconnection after the server went away, the cached operation configuration and an update, and
// what a broken or hostile server may answer.
#include "ServicesFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

#include "appmsg/CtrlMsg.h"
#include "framework/config/ConfigDocumentCodec.h"
#include "framework/config/JsonConfigParser.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/launch/App.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppGlobal.h"
#include "framework/launch/PathConst.h"
#include "game/scene/ConnectionIndicator.h"
#include "net/NetConst.h"
#include "net/WSNetMgr.h"
#include "net/protocol/AESEncryptUtil.h"
#include "net/protocol/EncryptConst.h"
#include "net/protocol/ZlibHelper.h"
#include "services/LoginCtrl.h"
#include "services/PreferencesMgr.h"
#include "support/SyncedRenames.h"

using namespace ServicesTest;
using ProjectApp::CtrlMsg;
using ProjectApp::LoginCtrl;
using Json = nlohmann::json;

namespace {

// Runs the client's login against an in-process server and checks the requests sent, the files and
// keys kept, and the log. Launch after Shutdown plays the next run of the same install: stored
// keys, files and the log carry over, while message counts start again. LoginTest covers ordinary
// logins, reconnections and damaged local files; HostileAnswerTest adds forged answers, injected
// at the transport into a live session. Configuration files are decoded and compared with the
// source tables. Advance moves the client's waits, serverClock_ the server's days and limits, so
// tests that involve both move both.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source tables that the packaged, inline and downloaded settings are all compared with. A
// missing file reads as empty text, on which the parse throws, so a wrong path fails the test
// instead of comparing nothing.
Json Tables() {
    return Json::parse(ReadText(std::filesystem::path(PINVALE_SOURCE_ASSETS) / "config" / "config.json"));
}

// A configuration file as the loader reads it: Base64 of the AES text of the tables.
Json DecodeConfigFile(const std::filesystem::path& file) {
    using ProjectApp::Protocol::EncryptConst;
    return Json::parse(Quillon::ConfigDocumentCodec::Decode(ReadText(file), EncryptConst::AES_Key(),
                                                            EncryptConst::AES_IVector()));
}

class LoginTest : public ServicesFixture {
protected:
    // Registered before any launch, so the messages of the first login are counted from the start.
    LoginTest() {
        for (std::uint32_t msg : {CtrlMsg::Login_Succeed, CtrlMsg::Login_ReloginSucceed,
                                  CtrlMsg::Preferences_Inited, CtrlMsg::Game_Start, CtrlMsg::ServerNewDays})
            WatchCtrl(msg);
    }
    // `tls` also decides how the game settings come: inline in the login answer over wss, or from
    // a download address otherwise. Seven is the version code the tests treat as installed.
    void LaunchToGameStart(bool tls = false, int verCode = 7) {
        Launch(tls, verCode);
        ASSERT_TRUE(PumpUntil([this] { return GameStarted(); })) << "no game start";
    }
    // Takes the newest login request, so after a reconnection this is the relogin and not the
    // first login of the run.
    Json LastLoginRequest() const { return Json::parse(LastSent("C2S_reg_login")); }
};

TEST_F(LoginTest, FirstLoginRunsTheChainToGameStartOnThePackagedTables) {
    StartServer(Packaged());
    LaunchToGameStart();

    EXPECT_EQ(CtrlCount(CtrlMsg::Login_Succeed), 1);
    EXPECT_EQ(CtrlCount(CtrlMsg::Preferences_Inited), 1);
    EXPECT_EQ(CtrlCount(CtrlMsg::Login_ReloginSucceed), 0);
    EXPECT_TRUE(Quillon::AppGlobal::IsLoginSucceed);
    EXPECT_EQ(LoginCtrl::Instance->loginTimes, 1);
    EXPECT_TRUE(HasLine("[LoginCtrl]LoginSucceed"));
    // The packaged version needs no download.
    EXPECT_FALSE(HasLine("[LoginCtrl]SendDownConfig: " + LoginCtrl::Instance->configCurrUrl));

    const Json request = LastLoginRequest()["data"];
    EXPECT_EQ(request["pg"], "com.nuvotaro.pinvale");
    EXPECT_EQ(request["ver_code"], 7);
    EXPECT_FALSE(request["relogin"].get<bool>());
    EXPECT_TRUE(request["game_settings"].get<bool>());
    EXPECT_TRUE(request["game_settings_info"].is_null()); // not "wss:"
    EXPECT_TRUE(request["crypt_info"]["uid"].is_null());  // a new device
    EXPECT_EQ(request["info"]["resolution"], "1080x1920");
    EXPECT_EQ(request["info"]["lang"], "en_US");
    EXPECT_EQ(request["extra_fields"], Json({"invite_wakeup", "invite", "SPEC_COINs", "SPEC_COIN_records"}));

    const Server::Account account = ServerAccount();
    EXPECT_EQ(account.loginCnt, 1);
    // A first login of the account is a new server day for the preferences.
    EXPECT_EQ(CtrlCount(CtrlMsg::ServerNewDays), 1);
    EXPECT_EQ(ProjectApp::PreferencesMgr::Instance().LastLoginDays(), 1);

    // The day is saved with the next batch; the next run sends the stored account id and is not
    // a new day.
    Advance(5.5f);
    ASSERT_TRUE(PumpUntil(
        [&] { return ServerAccount().dataVer == ProjectApp::PreferencesMgr::Instance().Data_ver(); }));
    // Shutting down and launching again plays the next start on the same install, which is why the
    // stored account id can be expected in the request.
    Shutdown();
    LaunchToGameStart();
    EXPECT_EQ(LastLoginRequest()["data"]["crypt_info"]["uid"], account.uid);
    EXPECT_EQ(Quillon::App::UserInfo.userId, account.uid);
    // Zero although the first run announced one day: the counts belong to the current run.
    EXPECT_EQ(CtrlCount(CtrlMsg::ServerNewDays), 0);

    // A new server day is announced once, after the game started.
    Shutdown();
    // A full 24 hours lands on the next server day whatever the time of day the clock started at.
    serverClock_->Advance(24 * 3600 * 1000);
    LaunchToGameStart();
    EXPECT_EQ(CtrlCount(CtrlMsg::ServerNewDays), 1);
    EXPECT_EQ(ProjectApp::PreferencesMgr::Instance().LastLoginDays(), 2);
}

TEST_F(LoginTest, InlineGameSettingsOnWssAreStoredAsAConfigurationFileAndParsed) {
    StartServer();
    // Must exist before the launch, since it can report just the renames made while it is
    // watching.
    TestSupport::SyncedRenames renames;
    LaunchToGameStart(true);

    const std::string hash =
        Engine::Runtime::Current().Store().GetString(LoginCtrl::WssGameConfigLocalHashKey);
    ASSERT_FALSE(hash.empty());
    // The "W" marks settings that came inline, and the rest of the version is their hash. The file
    // name is built from the same text, so the version alone leads to the file.
    EXPECT_EQ(Quillon::AppConst::ConfigServerVersion, "W" + hash);
    const std::filesystem::path file = Quillon::PathConst::ConfigDir() + "W" + hash + ".bytes";
    EXPECT_EQ(DecodeConfigFile(file), Tables());
    // On disk before it replaces anything, so a crash never leaves a configuration file torn.
    EXPECT_THAT(renames.Renamed(), testing::Contains(file));
    EXPECT_THAT(renames.Unsynced(), testing::IsEmpty());
    // The game started on that file rather than on the packaged one.
    EXPECT_TRUE(Quillon::JsonConfigParser::IsDecoded());

    // The next run has it: it sends the hash and the server sends nothing again.
    Shutdown();
    LaunchToGameStart(true);
    EXPECT_EQ(LastLoginRequest()["data"]["game_settings_info"]["hash"], hash);
    // The log runs on across both launches, so a single line in total means that the second run
    // stored nothing.
    EXPECT_EQ(TimesOf("[LoginCtrl]Update WssGameConfig Succeed: W" + hash).size(), 1u);
    EXPECT_EQ(Quillon::AppConst::ConfigServerVersion, "W" + hash);
}

TEST_F(LoginTest, DownloadedGameSettingsAreStoredAsReceived) {
    StartServer();
    TestSupport::SyncedRenames renames;
    LaunchToGameStart();
    const std::string version = "20261222000001";
    // The last part of the address without ".json" is the version, and the same word names the
    // stored file.
    EXPECT_EQ(LoginCtrl::Instance->configCurrUrl, "http://127.0.0.1:" + std::to_string(server_->PlainPort()) +
                                                      "/game_settings/" + version + ".json");
    EXPECT_EQ(Quillon::AppConst::ConfigServerVersion, version);
    EXPECT_FALSE(LoginCtrl::Instance->isUpdateConfigFailed);
    EXPECT_EQ(DecodeConfigFile(dataPath_ / "Data" / "Config" / (version + ".bytes")), Tables());
    EXPECT_THAT(renames.Renamed(), testing::Contains(dataPath_ / "Data" / "Config" / (version + ".bytes")));
    EXPECT_THAT(renames.Unsynced(), testing::IsEmpty());
    // The address is kept beside the file, so the next start can tell that what this address
    // offers is already there.
    EXPECT_EQ(Engine::Runtime::Current().Store().GetString(LoginCtrl::ConfigLocalUrlKey),
              LoginCtrl::Instance->configCurrUrl);

    // The next run has the file for that address and downloads nothing.
    Shutdown();
    LaunchToGameStart();
    EXPECT_EQ(LoginCtrl::Instance->sendConfigUrlTimes, 0);
}

TEST_F(LoginTest, AFailedDownloadStartsTheGameOnWhatItHasAndRetriesOnceLater) {
    // The download address names a loopback host nothing listens on.
    StartServer({"20261222000001", "", "public_host = \"127.0.0.2\""});
    LaunchToGameStart();
    LoginCtrl& login = *LoginCtrl::Instance;
    EXPECT_TRUE(login.isUpdateConfigFailed);
    // Two attempts are made before the game starts on the settings it has, so an unreachable host
    // delays the start but does not prevent it.
    EXPECT_EQ(login.sendConfigUrlTimes, 2);
    EXPECT_TRUE(HasLine("[LoginCtrl]Update Config Failed"));
    const std::filesystem::path file = dataPath_ / "Data" / "Config" / "20261222000001.bytes";
    EXPECT_FALSE(std::filesystem::exists(file));

    // Marks the end of the log so far. The two failed attempts have written lines of their own,
    // and without this mark they would pass for the later retry.
    const std::size_t before = Lines().size();
    Advance(10.5f);
    ASSERT_TRUE(PumpUntil([&] {
        const auto lines = Lines();
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i].rfind("[HttpMgr]", 0) == 0) return true;
        return false;
    }));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(HasLine("[LoginCtrl]Save Update Config Succeed"));
}

// A port that accepts connections and never answers: a server that hangs.
class SilentListener {
public:
    // The last argument allows the address to be reused, so the port can be bound right after the
    // server has left it.
    explicit SilentListener(std::uint16_t port)
        : acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), port}, true) {
        Accept();
    }
    // Runs the handlers that are ready and returns without waiting, so the test's own thread can
    // serve the listener between steps.
    void Poll() { io.poll(); }

private:
    // The handler's copy of the pointer keeps the socket alive until a connection arrives. It is
    // then kept in `held`, because destroying it would close the connection and end the client's
    // attempt. Each accept starts the next one; an error ends the chain.
    void Accept() {
        auto socket = std::make_shared<boost::asio::ip::tcp::socket>(io);
        acceptor.async_accept(*socket, [this, socket](const boost::system::error_code& ec) {
            if (ec) return;
            held.push_back(socket);
            Accept();
        });
    }
    // Declared first so that it is destroyed last: the acceptor and the held sockets refer to it.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::vector<std::shared_ptr<boost::asio::ip::tcp::socket>> held;
};

TEST_F(LoginTest, AfterTheServerWentAwayTheClientReconnectsWithGrowingDelaysAndLosesNoChange) {
    StartServer(Packaged());
    LaunchToGameStart();
    ProjectApp::PreferencesMgr& prefs = ProjectApp::PreferencesMgr::Instance();
    // Brings the server level with the client before the disconnection, so the versions checked
    // later count just the changes made after it.
    Advance(5.5f);
    ASSERT_TRUE(PumpUntil([&] { return ServerAccount().dataVer == prefs.Data_ver(); }));
    const std::int64_t versionBefore = prefs.Data_ver();
    // Read while the server still exists; the silent listener needs the same port after the server
    // has stopped.
    const std::uint16_t port = server_->PlainPort();

    StopServer();
    Quillon::WSNetMgr& net = Quillon::WSNetMgr::Instance();
    ASSERT_TRUE(PumpUntil([&] { return !net.isConnected; }));
    EXPECT_FALSE(Quillon::AppGlobal::IsLoginSucceed);

    // A change made while disconnected: its batch cannot go out.
    prefs.UsePropTimes(5);
    {
        // Lives just inside this block. Its end frees the port for the server that is started
        // afterwards.
        SilentListener silent(port);
        // The first attempt after the disconnect hangs on the silent port …
        Advance(1.25f);
        silent.Poll();
        ASSERT_TRUE(net.isConnecting);
        // … and a network change meanwhile finds it still opening at every step.
        const float from = Engine::Runtime::Current().GetTime().time;
        Quillon::ChannelDispatcher::Instance()->Dispatch(Quillon::ChannelRawMsg::NetworkStatusChanged_True);
        // The waits add up to 123 s, and the extra half second carries the clock past the last
        // attempt.
        Advance(1 + 2 + 4 + 8 + 16 + 32 + 60 + 0.5f);
        silent.Poll();
        std::vector<float> waits;
        float last = from;
        // Turns the logged attempt times into gaps, the first measured from the network change.
        // Earlier attempts are left out, and rounding absorbs the length of a frame. The gaps
        // double from 1 to 32 and then stop at 60, where doubling would give 64.
        for (float t : TimesOf("[LoginCtrl]ConnectLogin"))
            if (t >= from) {
                waits.push_back(std::round(t - last));
                last = t;
            }
        EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8, 16, 32, 60}));
    }
    EXPECT_EQ(prefs.Data_ver(), versionBefore + 1);

    StartServer(Packaged());
    // The hung attempt is refused once the silent port closes; the reconnection starts over.
    ASSERT_TRUE(PumpUntil([&] {
        Advance(0.5f);
        return CtrlCount(CtrlMsg::Login_ReloginSucceed) > 0;
    }));
    EXPECT_TRUE(LastLoginRequest()["data"]["relogin"].get<bool>());
    // This is the second login of the run, and it is announced as a relogin alone: the first-login
    // and game-start messages stay at one each, so the game is not started twice.
    EXPECT_EQ(std::any_cast<int>(LastCtrlArg(CtrlMsg::Login_ReloginSucceed)), 2);
    EXPECT_EQ(CtrlCount(CtrlMsg::Login_Succeed), 1);
    EXPECT_EQ(CtrlCount(CtrlMsg::Game_Start), 1);

    // The next batch carries the change made while disconnected, with a higher version.
    prefs.VideoTimes(3);
    Advance(5.5f);
    ASSERT_TRUE(PumpUntil([&] { return ServerAccount().dataVer == prefs.Data_ver(); }));
    // One version step for the change made offline and one for the later change. The stored record
    // must hold both values, which shows that the offline change was not overwritten by the
    // relogin.
    EXPECT_EQ(prefs.Data_ver(), versionBefore + 2);
    const Json stored = Json::parse(ServerAccount().preferencesJson);
    EXPECT_EQ(stored["usePropTimes"], 5);
    EXPECT_EQ(stored["videoTimes"], 3);
}

// A process behind the balancer drains: its players come back within a second, each after a wait
// of its own, and log in again without the growing delays of a lost server.
TEST_F(LoginTest, ARestartingServerIsAnsweredByAPromptJitteredRelogin) {
    StartServer(Packaged());
    LaunchToGameStart();
    Quillon::WSNetMgr& net = Quillon::WSNetMgr::Instance();
    StopServer();
    ASSERT_TRUE(PumpUntil([&] { return !net.isConnected; }));
    EXPECT_EQ(net.lastCloseCode, Quillon::WSNetMgr::ServiceRestartCode);
    // The new server is up before the client's clock moves, so the first attempt can succeed. A
    // failed one would add a further attempt to the log and break the count below.
    StartServer(Packaged());
    ASSERT_TRUE(PumpUntil([&] {
        // Small steps, because the moment of the attempt is measured; the 0.05 s in the bounds
        // below allows for one step.
        Advance(0.05f, 0.05f);
        return CtrlCount(CtrlMsg::Login_ReloginSucceed) > 0;
    }));
    const std::vector<float> closed = TimesOf("[WSNetMgr]OnWebSocketClosed code:1012 message:server restart");
    const std::vector<float> attempts = TimesOf("[LoginCtrl]ConnectLogin");
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(attempts.size(), 2u); // the first login and one more: no growing delays
    // The wait lies between 0.1 s and 1 s. The exact value differs from run to run, so just the
    // range can be checked.
    EXPECT_GE(attempts[1] - closed[0], 0.1f - 0.05f);
    EXPECT_LE(attempts[1] - closed[0], 1.0f + 0.05f);
}

TEST_F(LoginTest, AServerImposedWaitBlocksLoginUntilItEnds) {
    // One login per 10 s of server time: the first launch uses it up, and the second one runs into
    // the limit.
    StartServer(Packaged("login_burst = 1\nlogin_window = 10"));
    LaunchToGameStart();
    Shutdown();
    WatchCtrl(CtrlMsg::Login_ReloginWaitDelay);
    WatchCtrl(CtrlMsg::Login_ReloginWaitDelayEnd);
    serverClock_->Advance(7900); // 2.1 s of the window left
    Launch();
    ASSERT_TRUE(PumpUntil([&] { return CtrlCount(CtrlMsg::Login_ReloginWaitDelay) == 1; }));
    // The 2.1 s left on the server are rounded up to whole seconds. Rounded down to 2, the client
    // would ask again before the window had ended.
    EXPECT_EQ(std::any_cast<int>(LastCtrlArg(CtrlMsg::Login_ReloginWaitDelay)), 3);
    EXPECT_TRUE(LoginCtrl::Instance->IsDelayLogin());
    EXPECT_FALSE(LoginCtrl::Instance->ConnectLogin());

    // Brings the server to 10.9 s after the first login, past its window of 10, so that the login
    // sent when the client's wait ends is accepted.
    serverClock_->Advance(3000);
    // 2.75 s is still inside the 3 s wait, and another 0.5 s makes 3.25 s, just past it: the end
    // is announced once, and neither early nor twice.
    Advance(2.75f);
    EXPECT_EQ(CtrlCount(CtrlMsg::Login_ReloginWaitDelayEnd), 0);
    Advance(0.5f);
    EXPECT_EQ(CtrlCount(CtrlMsg::Login_ReloginWaitDelayEnd), 1);
    ASSERT_TRUE(PumpUntil([this] { return GameStarted(); }));
    EXPECT_EQ(CtrlCount(CtrlMsg::Login_Succeed), 1);
}

TEST_F(LoginTest, ACorruptCachedOperationConfigurationIsReportedAtTheNextLogin) {
    StartServer(Packaged());
    LaunchToGameStart();
    // Nothing is cached before the first login, so there is no hash to offer; the answer to this
    // login brings the configuration and its hash.
    EXPECT_FALSE(LastLoginRequest()["data"]["conf_hash"].is_string());
    ASSERT_TRUE(std::filesystem::exists(Quillon::PathConst::OperationConfigPath()));
    const std::string hash =
        Engine::Runtime::Current().Store().GetString(LoginCtrl::OperationConfigLocalHashKey);
    ASSERT_FALSE(hash.empty());
    Shutdown();

    // An intact cache is offered by its hash.
    LaunchToGameStart();
    EXPECT_EQ(LastLoginRequest()["data"]["conf_hash"], hash);
    EXPECT_FALSE(LastLoginRequest()["data"]["crypt_info"]["crack_conf"].get<bool>());
    Shutdown();

    // Written while the client is shut down, so the next launch finds the damage on disk. The
    // stored hash still belongs to the old content, and offering it would tell the server that no
    // new copy is needed.
    std::ofstream(dataPath_ / "Data" / "Config" / "OperationConfig.bytes", std::ios::trunc)
        << "not a configuration";
    LaunchToGameStart();
    const Json first = LastLoginRequest()["data"];
    EXPECT_TRUE(first["conf_hash"].is_null());
    EXPECT_FALSE(first["crypt_info"]["crack_conf"].get<bool>()); // the flag as it was before the check
    EXPECT_TRUE(LoginCtrl::Instance->isCrackOperationConfig);
    // The server sent the configuration again, and the login data carries it.
    EXPECT_TRUE(ProjectApp::LoginCtrl::Instance->operationConfig.has_value());

    // Just the server restarts, the client keeps running. The finding lives on in this run and
    // goes out with its next login request.
    StopServer();
    ASSERT_TRUE(PumpUntil([] { return !Quillon::WSNetMgr::Instance().isConnected; }));
    StartServer(Packaged());
    ASSERT_TRUE(PumpUntil([&] {
        Advance(0.5f);
        return CtrlCount(CtrlMsg::Login_ReloginSucceed) > 0;
    }));
    EXPECT_TRUE(LastLoginRequest()["data"]["crypt_info"]["crack_conf"].get<bool>());
}

TEST_F(LoginTest, AHigherVersionCodeDeletesTheConfigurationFolder) {
    StartServer(Packaged());
    LaunchToGameStart(false, 7);
    Shutdown();
    const std::filesystem::path marker = dataPath_ / "Data" / "Config" / "old.bytes";
    // No login writes this file, so its presence tells whether the folder was kept or deleted. The
    // cached configuration could not show that, as a login brings it back.
    std::ofstream(marker) << "x";

    LaunchToGameStart(false, 7);
    EXPECT_TRUE(std::filesystem::exists(marker)) << "same version keeps the folder";
    Shutdown();

    LaunchToGameStart(false, 8);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The new code is remembered, and so becomes the one the next start compares with.
    EXPECT_EQ(Engine::Runtime::Current().Store().GetInt(LoginCtrl::BeforeVerCodeKey), 8);
    // The operation configuration went with the folder and came back with this login.
    EXPECT_TRUE(std::filesystem::exists(Quillon::PathConst::OperationConfigPath()));
}

// ---- a broken or hostile server ---------------------------------------------------------------

class HostileAnswerTest : public LoginTest {
protected:
    // The account id is stored encrypted, so it is decrypted here before it can be compared or put
    // into a forged answer.
    std::string StoredUid() const {
        return ProjectApp::Protocol::AESEncryptUtil::DecryptFromBase64(
            Engine::Runtime::Current().Store().GetString(LoginCtrl::LocalUidKey));
    }
    // A server message as the transport receives it, handled on the next frame.
    void Receive(const Json& message) {
        Quillon::WSNetMgr::Instance().ReceiveProtoMsg(message.dump());
        runtime_->Step(0.0f);
    }
    // Counts over the whole log, which goes on across launches and answers. A test that injects
    // several answers therefore compares with the count taken just before.
    int Refusals() const {
        int n = 0;
        for (const std::string& line : Lines())
            n += line.rfind("[LoginCtrl]Login answer refused: ", 0) == 0;
        return n;
    }
};

TEST_F(HostileAnswerTest, AServerThatRefusesEveryLoginIsAskedAgainEverMoreSlowly) {
    StartServer(Packaged());
    LaunchToGameStart();
    const std::string uid = StoredUid();
    Shutdown();

    // Another package name: the server answers "BAD PACKAGE", without a record, every time.
    packageName_ = "com.nuvotaro.other";
    // Launch alone, because a client whose login is refused never reaches the game start that
    // LaunchToGameStart waits for.
    Launch();

    std::vector<float> waits;
    for (int refusal = 1; refusal <= 4; ++refusal) {
        ASSERT_TRUE(PumpUntil([&] { return Refusals() == refusal; }));
        EXPECT_EQ(Quillon::WSNetMgr::Instance().State(), Quillon::WSNetState::LoginRefused);
        EXPECT_FALSE(Quillon::WSNetMgr::Instance().isConnected);
        EXPECT_FALSE(Quillon::AppGlobal::IsLoginSucceed);
        const float refusedAt = Engine::Runtime::Current().GetTime().time;
        // The count of attempts so far; the loop below ends at the first attempt beyond it. Its
        // quarter-second steps make the measured wait slightly too long, which the rounding
        // removes.
        const std::size_t connects = TimesOf("[LoginCtrl]ConnectLogin").size();
        ASSERT_TRUE(PumpUntil([&] {
            Advance(0.25f, 0.25f);
            return TimesOf("[LoginCtrl]ConnectLogin").size() > connects;
        }));
        waits.push_back(std::round(TimesOf("[LoginCtrl]ConnectLogin").back() - refusedAt));
    }
    // The connection itself succeeds each time and just the login is refused, so a delay that was
    // reset by a mere connection would show 1, 1, 1, 1 here.
    EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8}));
    EXPECT_TRUE(HasLine("[LoginCtrl]Login answer refused: error \"BAD PACKAGE\""));
    EXPECT_EQ(CtrlCount(CtrlMsg::Login_Succeed), 0);
    EXPECT_FALSE(GameStarted());
    EXPECT_EQ(StoredUid(), uid);
    // The player must be able to tell a refused login from a lost connection, so the two states
    // may not share a text.
    EXPECT_NE(ProjectApp::ConnectionIndicator::StatusText(Quillon::WSNetState::LoginRefused, false).key,
              ProjectApp::ConnectionIndicator::StatusText(Quillon::WSNetState::Closed, false).key);
}

TEST_F(HostileAnswerTest, AnAnswerWithoutAUsableRecordCompletesNoLoginAndKeepsTheStoredUid) {
    StartServer(Packaged());
    LaunchToGameStart();
    const std::string uid = StoredUid();
    const Json noRecord = {{"type", "S2C_reg_login"}, {"err", ""}, {"data", nullptr}};
    auto withUid = [](const Json& value) {
        return Json{{"type", "S2C_reg_login"}, {"err", ""}, {"data", {{"uid", value}, {"now", 5}}}};
    };
    auto withError = [](const char* word) {
        return Json{{"type", "S2C_reg_login"}, {"err", word}, {"data", nullptr}};
    };
    // Answers that carry no usable account id: no record, a null, an empty id, one of 1,048,576
    // characters, one shaped like a path, one with a NUL inside, and two error words. The length 3
    // is given explicitly, as the text would otherwise end at the NUL.
    const Json answers[] = {noRecord,
                            withUid(nullptr),
                            withUid(""),
                            withUid(std::string(1 << 20, 'a')),
                            withUid("../../etc"),
                            withUid(std::string("a\0b", 3)),
                            withError("BAD DEVICE"),
                            withError("BAD REQUEST")};
    // Each refused answer costs the connection, so every round must end with exactly one more
    // relogin before the next answer is injected into a live session.
    int relogins = 0;
    for (const Json& answer : answers) {
        // Cut to 120 characters, or the answer with the very long id would fill the test's output.
        SCOPED_TRACE(answer.dump().substr(0, 120));
        const int refusals = Refusals();
        Receive(answer);
        EXPECT_EQ(Refusals(), refusals + 1);
        EXPECT_FALSE(Quillon::AppGlobal::IsLoginSucceed);
        EXPECT_FALSE(Quillon::WSNetMgr::Instance().isConnected);
        // The id is checked both in the store and in memory: a refused answer may replace neither,
        // or the player would come back under another account.
        EXPECT_EQ(StoredUid(), uid);
        EXPECT_EQ(Quillon::App::UserInfo.userId, uid);
        // The next connection is a real login again.
        ASSERT_TRUE(PumpUntil([&] {
            Advance(0.25f, 0.25f);
            return CtrlCount(CtrlMsg::Login_ReloginSucceed) > relogins;
        }));
        ++relogins;
    }
    // Eight refusals and eight relogins later the game has still been started just once.
    EXPECT_EQ(CtrlCount(CtrlMsg::Game_Start), 1);
}

TEST_F(HostileAnswerTest, InlineGameSettingsThatCannotBeTakenAreRefusedWhole) {
    StartServer();
    LaunchToGameStart(true);
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    // The state after a good login with inline settings. Each case below must leave the hash, the
    // version and the bytes of the file exactly as they are here.
    const std::string hash = store.GetString(LoginCtrl::WssGameConfigLocalHashKey);
    const std::string version = Quillon::AppConst::ConfigServerVersion.value_or("");
    const std::filesystem::path settingsFile = Quillon::PathConst::ConfigDir() + version + ".bytes";
    const std::string settingsBefore = ReadText(settingsFile);
    const std::string tables =
        ReadText(std::filesystem::path(PINVALE_SOURCE_ASSETS) / "config" / "config.json");
    const std::string zip = ProjectApp::Protocol::ZlibHelper::CompressString(tables);
    // Sixty-four hexadecimal digits, so the cases that use it pass the check of the hash and have
    // to be refused for their content.
    const std::string validHash(64, 'a');

    struct Case {
        const char* what;
        std::string hash;
        std::string zip;
    };
    // The first three cases fail on the hash while their settings are good; the last two have a
    // well-formed hash and bad settings. The oversized text is one byte above the limit and
    // consists of spaces, so it stays small until it is inflated. The length 12 keeps the part
    // after the NUL.
    const Case cases[] = {
        {"a path out of the data folder", "../../../../escape", zip},
        {"a NUL in the hash", std::string("ab\0../escape", 12), zip},
        {"a hash of the wrong length", "abcdef", zip},
        {"settings that inflate beyond the limit", validHash,
         ProjectApp::Protocol::ZlibHelper::CompressString(
             std::string(Quillon::NetConst::MaxGameSettingsBytes + 1, ' '))},
        {"settings that do not inflate", validHash, "bm90IHpsaWI="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Account id and time are in order, so the login has to succeed and any refusal concerns
        // the settings alone.
        const Json answer = {{"type", "S2C_reg_login"},
                             {"err", ""},
                             {"data",
                              {{"uid", StoredUid()},
                               {"now", 5},
                               {"game_settings_info", {{"hash", c.hash}, {"zip", c.zip}, {"cur_ver", 1}}}}}};
        const std::size_t logins = TimesOf("[LoginCtrl]LoginSucceed").size();
        Receive(answer);
        // The login itself stands; the game goes on with the settings it has.
        EXPECT_EQ(TimesOf("[LoginCtrl]LoginSucceed").size(), logins + 1);
        EXPECT_EQ(store.GetString(LoginCtrl::WssGameConfigLocalHashKey), hash);
        EXPECT_EQ(Quillon::AppConst::ConfigServerVersion, version);
        EXPECT_EQ(ReadText(settingsFile), settingsBefore);
        // Searches everything below the test's root and not just the configuration folder, so a
        // file written a few levels up would be found as well.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();
            EXPECT_EQ(entry.path().filename().string().find(validHash), std::string::npos) << entry.path();
        }
    }
    EXPECT_TRUE(HasLine(
        "[LoginCtrl]WssGameConfig refused: hash \"../../../../escape\" is not 64 hexadecimal digits"));
}

TEST_F(HostileAnswerTest, ADownloadAddressThatNamesNoVersionFileIsNotFetched) {
    StartServer(Packaged());
    LaunchToGameStart();
    // Without ".json" the first address leaves the name ".", the second has a NUL in its name,
    // which the length 27 preserves, and the third has no name after the last slash.
    const std::string urls[] = {"http://127.0.0.1:1/game_settings/..json",
                                std::string("http://127.0.0.1:1/a\0b.json", 27),
                                "http://127.0.0.1:1/game_settings/"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const std::size_t logins = TimesOf("[LoginCtrl]LoginSucceed").size();
        Receive({{"type", "S2C_reg_login"},
                 {"err", ""},
                 {"data", {{"uid", StoredUid()}, {"now", 5}, {"game_settings_url", url}}}});
        // The game goes on with the settings it has, and nothing is asked of that address.
        EXPECT_EQ(TimesOf("[LoginCtrl]LoginSucceed").size(), logins + 1);
        // Checked without pumping: the address is refused while the answer is handled, before any
        // request is made. The missing log line confirms it.
        EXPECT_TRUE(LoginCtrl::Instance->isUpdateConfigFailed);
        EXPECT_FALSE(HasLine("[LoginCtrl]SendDownConfig: " + url));
        EXPECT_EQ(Quillon::AppConst::ConfigServerVersion, "20200311155432");
    }
}

// Needs neither server nor client, since the conversion is a static function that can be called
// with any number.
TEST(MustDelay, TheServersWaitIsClampedToASaneRange) {
    struct Case {
        double mustDelay;
        int seconds;
    };
    // Fractions are rounded up, so 2.1 gives 3, and the result stays between 1 and 600. NaN and
    // infinities have cases of their own because NaN compares false with everything, and
    // converting such values to int without a range check is undefined in C++.
    const Case cases[] = {{2.1, 3},
                          {0.2, 1},
                          {0, 1},
                          {-5, 1},
                          {std::nan(""), 1},
                          {-std::numeric_limits<double>::infinity(), 1},
                          {1e300, 600},
                          {std::numeric_limits<double>::infinity(), 600}};
    for (const Case& c : cases)
        EXPECT_EQ(LoginCtrl::MustDelaySeconds(c.mustDelay), c.seconds) << c.mustDelay;
}

} // namespace

// ---- what the install keeps must never stop it from starting --------------------------------

TEST_F(LoginTest, AStoredGameSettingsFileCutShortIsFetchedAgainAndTheGameStarts) {
    StartServer();
    LaunchToGameStart();
    const std::filesystem::path file = dataPath_ / "Data" / "Config" / "20261222000001.bytes";
    const std::string whole = ReadText(file);
    Shutdown();
    // Half of the text is left, so the file exists under the right name but does not decode. It is
    // cut after the shutdown, so the next start meets it on disk.
    std::ofstream(file, std::ios::trunc) << whole.substr(0, whole.size() / 2);

    LaunchToGameStart();
    // The stored address still matches, so the file's name alone would call for no download. The
    // one request shows that the content was checked too.
    EXPECT_EQ(LoginCtrl::Instance->sendConfigUrlTimes, 1);
    EXPECT_EQ(DecodeConfigFile(file), Tables());
}

TEST_F(LoginTest, AStoredGameSettingsFileThatCannotBeReadGivesThePackagedTables) {
    StartServer();
    LaunchToGameStart();
    const std::filesystem::path file = dataPath_ / "Data" / "Config" / "20261222000001.bytes";
    const std::string whole = ReadText(file);
    Shutdown();
    // Cut short on disk, and no download possible: the download host does not answer.
    StartServer({"20261222000001", "", "public_host = \"127.0.0.2\""});
    std::ofstream(file, std::ios::trunc) << whole.substr(0, whole.size() / 2);

    LaunchToGameStart();
    EXPECT_TRUE(LoginCtrl::Instance->isUpdateConfigFailed);
    // The number of tables shows that the complete packaged set was loaded, and not whatever could
    // be read from the damaged half.
    EXPECT_EQ(Quillon::JsonConfigParser::AllConfigDict().size(), Tables().size());
    // The damaged file is moved out of the way under a longer name rather than deleted, so the
    // next start does not meet it again and its content is still there to look at.
    EXPECT_FALSE(std::filesystem::exists(file));
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        setAside |= entry.path().filename().string().starts_with("20261222000001.bytes.corrupt-");
    EXPECT_TRUE(setAside);
}

TEST_F(HostileAnswerTest, ADownloadThatDoesNotDecodeIsNotStored) {
    StartServer(Packaged());
    LaunchToGameStart();
    // The server's health page answers "ok": a download, but no configuration document.
    const std::string url = "http://127.0.0.1:" + std::to_string(server_->PlainPort()) + "/healthz";
    Receive({{"type", "S2C_reg_login"},
             {"err", ""},
             {"data", {{"uid", StoredUid()}, {"now", 5}, {"game_settings_url", url}}}});
    // The login succeeds at once, while the download takes further frames, so its failure has to
    // be waited for.
    ASSERT_TRUE(PumpUntil([] { return LoginCtrl::Instance->isUpdateConfigFailed; }));
    EXPECT_TRUE(HasLine("[LoginCtrl]LoginSucceed"));
    EXPECT_FALSE(std::filesystem::exists(dataPath_ / "Data" / "Config" / "healthz.bytes"));
    // Had the address been recorded, the next start could take its settings for already fetched
    // although no file was stored.
    EXPECT_NE(Engine::Runtime::Current().Store().GetString(LoginCtrl::ConfigLocalUrlKey), url);
}

// What the server makes the client keep is sent back at every login: an unbounded value would
// make every later login too big to send.
TEST_F(HostileAnswerTest, AnOversizedConfigurationHashIsNotKeptAndTheNextLoginGoesThrough) {
    StartServer(Packaged());
    LaunchToGameStart();
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    const std::string goodHash = store.GetString(LoginCtrl::OperationConfigLocalHashKey);
    // One hash of 12 MiB, one of the wrong shape, and one of the right length whose letter is no
    // hexadecimal digit, so a check of the length alone would let the last one through.
    for (const std::string& hash :
         {std::string(12 << 20, 'a'), std::string("not a hash"), std::string(64, 'z')}) {
        SCOPED_TRACE(hash.substr(0, 16));
        Receive(
            {{"type", "S2C_reg_login"},
             {"err", ""},
             {"data", {{"uid", StoredUid()}, {"now", 5}, {"conf", Json::object()}, {"conf_hash", hash}}}});
        // The key is gone altogether: the good hash from the first login does not stay behind
        // beside the configuration that has just been sent.
        EXPECT_FALSE(store.HasKey(LoginCtrl::OperationConfigLocalHashKey));
    }
    // An oversized game-settings address is not kept either.
    Receive({{"type", "S2C_reg_login"},
             {"err", ""},
             {"data",
              {{"uid", StoredUid()},
               {"now", 5},
               {"game_settings_url", "http://127.0.0.1:1/" + std::string(1 << 20, 'a') + ".json"}}}});
    EXPECT_LE(store.GetString(LoginCtrl::ConfigLocalUrlKey).size(), LoginCtrl::MaxGameSettingsUrlLength);
    Shutdown();
    // A hash stored before answers were checked is dropped, not sent.
    LaunchToGameStart();
    // Written straight into the store, past the check made on answers, to stand for a value kept
    // by an earlier run.
    Engine::Runtime::Current().Store().SetString(LoginCtrl::OperationConfigLocalHashKey,
                                                 std::string(1 << 20, 'b'));
    Shutdown();
    LaunchToGameStart();
    EXPECT_TRUE(LastLoginRequest()["data"]["conf_hash"].is_null());
    // With no hash in the request the server sent the configuration again, and the good hash came
    // back with it. The run after this one can therefore offer it as usual.
    EXPECT_EQ(Engine::Runtime::Current().Store().GetString(LoginCtrl::OperationConfigLocalHashKey), goodHash);
    Shutdown();
    LaunchToGameStart();
    EXPECT_EQ(LastLoginRequest()["data"]["conf_hash"], goodHash);
}

TEST_F(LoginTest, AnUnreadableSavedValueIsReportedToThePlayerAndTheRestKept) {
    StartServer(Packaged());
    LaunchToGameStart();
    Engine::Runtime::Current().Store().SetString("Coins", "1234");
    Engine::Runtime::Current().Store().SetInt("CurrentLevel", 7);
    // Taken before the shutdown, because the runtime that knows the path is gone afterwards.
    const std::filesystem::path file = Engine::Runtime::Current().Store().File();
    Shutdown();
    Json saved = Json::parse(ReadText(file));
    // A valid JSON number, but beyond the range of a float, whose largest value is about 3.4e38.
    // The file as a whole still parses, so just this one value is unreadable.
    saved["CountBoosts"] = 1e40;
    std::ofstream(file, std::ios::trunc) << saved.dump();

    LaunchToGameStart();
    const Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    EXPECT_EQ(store.GetString("Coins"), "1234");
    EXPECT_EQ(store.GetInt("CurrentLevel"), 7);
    // The account id must survive untouched, or the next login would look like one from a new
    // device.
    EXPECT_EQ(store.GetString(LoginCtrl::LocalUidKey), saved[LoginCtrl::LocalUidKey]);
    EXPECT_TRUE(HasLine("[Toast]Part of your saved game could not be read and was reset; everything else "
                        "was kept."));
    // Told once: the next start has nothing to report.
    Shutdown();
    // The log keeps the message of the run before, so its count is compared before and after the
    // launch instead of being expected to be zero.
    const std::size_t toasts = TimesOf("[Toast]Part of your saved game could not be read and was reset; "
                                       "everything else was kept.")
                                   .size();
    LaunchToGameStart();
    EXPECT_EQ(TimesOf("[Toast]Part of your saved game could not be read and was reset; everything else was "
                      "kept.")
                  .size(),
              toasts);
}

TEST_F(LoginTest, TheSettingsFilesCertificateIsTrustedForWss) {
    StartServer(Packaged());
    // The packaged settings with the server's own certificate, named relative to the file.
    std::string settings = ReadText(assetsPath_ / "settings.toml");
    const std::string empty = "tls_ca_file = \"\"";
    // Stops here if the packaged settings no longer contain this exact line; the replacement below
    // needs a valid position and would throw without one.
    ASSERT_NE(settings.find(empty), std::string::npos);
    settings.replace(settings.find(empty), empty.size(), "tls_ca_file = \"server/tls/server.crt\"");
    // Has to be set before the launch, which reads the settings. The file lies in the test's root,
    // so the relative certificate path must be resolved from there and not from the packaged
    // settings or the working directory.
    settingsPath_ = (root_ / "settings.toml").string();
    std::ofstream(settingsPath_) << settings;
    // Reaching the game start over TLS is itself part of the check: the handshake needs the
    // server's certificate to be trusted.
    LaunchToGameStart(true);
    EXPECT_EQ(Quillon::NetConst::TlsCaFile, (root_ / "server" / "tls" / "server.crt").string());
}
