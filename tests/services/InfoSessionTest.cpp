// Account information, heartbeat, user session and the statistics reports, on a client logged in
// to the reference server.
#include "ServicesFixture.h"
#include "TcpRelay.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "appmsg/CtrlMsg.h"
#include "engine/Time.h"
#include "framework/launch/App.h"
#include "framework/launch/AppGlobal.h"
#include "framework/module/ModuleMgr.h"
#include "framework/time/DateTimeMgr.h"
#include "net/WSNetMgr.h"
#include "net/protocol/ProtoEnvelope.h"
#include "platform/DesktopNativeApi.h"
#include "services/HeartBeatCtrl.h"
#include "services/InfoCtrl.h"
#include "services/InfoModel.h"
#include "services/MmStatisticCtrl.h"
#include "services/PreferencesMgr.h"
#include "services/UserSessionCtrl.h"

using namespace ServicesTest;
using ProjectApp::CtrlMsg;
using Json = nlohmann::json;

namespace {

// Drives a logged-in client against an in-process server and compares what the client holds, sends
// and records with what the server stores. Server messages are either real answers or JSON pushed
// in through Receive, which enters at the transport and is handled in one frame. The effects are
// read from the info model, from counts of control messages, from the analytics file and from the
// server's store. The server has to be started before the client launches, and a relay's address
// has to be set between the two. The server's clock, the client's clock and game time move
// separately, and several tests rely on that difference.
class InfoSessionTest : public ServicesFixture {
protected:
    // Runs before the test body and so before any launch, which lets messages sent during the very
    // first login be counted too.
    InfoSessionTest() {
        for (std::uint32_t msg : {CtrlMsg::Game_Start, CtrlMsg::Module_GiftSwitchChange,
                                  CtrlMsg::Info_Updated, CtrlMsg::Login_ReloginSucceed})
            WatchCtrl(msg);
    }
    // A failed ASSERT here leaves this helper and not the calling test, so after "no game start"
    // the later failures of the same test are usually consequences of it.
    void LaunchToGameStart() {
        Launch();
        ASSERT_TRUE(PumpUntil([this] { return GameStarted(); })) << "no game start";
    }
    ProjectApp::InfoModel& Info() {
        return *Quillon::ModuleMgr::Instance().GetModel<ProjectApp::InfoModel>("InfoModel");
    }
    // A server message as the transport receives it, handled on the next frame.
    void Receive(const Json& message) {
        Quillon::WSNetMgr::Instance().ReceiveProtoMsg(message.dump());
        // A frame of zero length: the message is handled while game time stands still, so a check
        // that follows sees the effect of the message and not of elapsed time.
        runtime_->Step(0.0f);
    }
    // Reads the whole file again at each call, one JSON object per line. A file that does not
    // exist yet gives an empty list, while a line that is not valid JSON throws and fails the
    // test.
    std::vector<Json> Analytics() const {
        std::vector<Json> events;
        std::ifstream in(Platform::DesktopNativeApi::Current()->AnalyticsFile());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(Json::parse(line));
        return events;
    }
    // Empty until the server has stored a status of that name. An empty optional compares unequal
    // to any text, so a caller can pump on `ServerStatus(name) == "0"` without a separate check
    // for presence.
    std::optional<std::string> ServerStatus(const std::string& name) {
        std::optional<std::string> value;
        const std::string uid = ServerAccount().uid;
        server_->GetStore().Run([&](Server::StoreTx& tx) { value = tx.UserStatus(uid, name); });
        return value;
    }
};

TEST_F(InfoSessionTest, InfoMergesOnlyTheKeysThatCame) {
    StartServer(Packaged("gifts_switch = false\nIDP = 30.0"));
    LaunchToGameStart();
    ProjectApp::Protocol::Basic& basic = *Info().infoData.basic;
    // The login answer's own basic gave the balance; its extra sections have no basic.
    ASSERT_TRUE(basic.SPEC_COIN.has_value());
    EXPECT_FALSE(basic.gifts_switch);
    // These two values are set by hand and differ from what the server sent. If a message replaced
    // the whole section instead of merging its keys, 2.5 and 1.25 would be lost.
    basic.USD = 2.5;
    basic.SPEC_COIN->PP = 1.25f;
    const double idp = basic.IDP;
    EXPECT_EQ(idp, 30.0);

    // The login may already have raised this message, so the checks below count from here: one
    // more after false becomes true, and still one more after true comes a second time.
    const int switches = CtrlCount(CtrlMsg::Module_GiftSwitchChange);
    Receive({{"type", "S2C_info"}, {"err", ""}, {"data", {{"basic", {{"gifts_switch", true}}}}}});
    EXPECT_TRUE(basic.gifts_switch);
    EXPECT_EQ(basic.USD, 2.5);
    EXPECT_EQ(basic.IDP, idp);
    EXPECT_FLOAT_EQ(basic.SPEC_COIN->PP, 1.25f);
    EXPECT_EQ(CtrlCount(CtrlMsg::Module_GiftSwitchChange), switches + 1);
    // The same value again is no change.
    Receive({{"type", "S2C_info"}, {"err", ""}, {"data", {{"basic", {{"gifts_switch", true}}}}}});
    EXPECT_EQ(CtrlCount(CtrlMsg::Module_GiftSwitchChange), switches + 1);

    // A zero that came is a value and not a missing key: USD must go from 2.5 to 0, while the
    // switch, which did not come, stays true.
    Receive({{"type", "S2C_info"}, {"err", ""}, {"data", {{"basic", {{"USD", 0}}}}}});
    EXPECT_EQ(basic.USD, 0.0);
    EXPECT_TRUE(basic.gifts_switch);

    // A login's extra basic without SPEC_COIN keeps the balance the login's own basic gave.
    std::string name;
    // The answer is parsed straight from text and handed to InfoCtrl, bypassing the login
    // handling, so just the merge of the extra section is exercised. The cast below is unchecked
    // and rests on the "type" in this text.
    auto login = ProjectApp::Protocol::ProtoEnvelope::ReadS2C(
        Quillon::WSNetMgr::Instance().Registry(),
        R"({"type":"S2C_reg_login","err":"","data":{"extra_fields":{"basic":{"IDP":5}}}})", name);
    ProjectApp::InfoCtrl::Instance->UpdateInfo(static_cast<ProjectApp::Protocol::S2C_reg_login&>(*login));
    EXPECT_FLOAT_EQ(basic.SPEC_COIN->PP, 1.25f);
    EXPECT_EQ(basic.IDP, 5.0);

    // An answer with an error word changes nothing.
    const int updates = CtrlCount(CtrlMsg::Info_Updated);
    // The USD of 9 is there to be noticed: if the section were read despite the error word, the
    // balance would leave 0 and the update count would rise.
    Receive({{"type", "S2C_info"}, {"err", "UNSUPPORTED"}, {"data", {{"basic", {{"USD", 9}}}}}});
    EXPECT_EQ(basic.USD, 0.0);
    EXPECT_EQ(CtrlCount(CtrlMsg::Info_Updated), updates);
}

TEST_F(InfoSessionTest, CreditInInfoRaisesTheAccumulatedCreditOnlyUpwards) {
    StartServer(Packaged());
    LaunchToGameStart();
    ProjectApp::PreferencesMgr& prefs = ProjectApp::PreferencesMgr::Instance();
    // Sets a known starting point. From 5, a credit of 7 adds 7 - 5 = 2 to the accumulated credit;
    // the later drop from 7 to 3 changes the current credit and leaves the accumulated one alone.
    prefs.UpdateCredit(5);
    const int acc = prefs.Acc_credit();
    const double usd = prefs.USD;
    Receive({{"type", "S2C_info"}, {"err", ""}, {"data", {{"basic", {{"credit", 7}}}}}});
    EXPECT_EQ(prefs.credit, 7);
    EXPECT_EQ(prefs.Acc_credit(), acc + 2);
    EXPECT_EQ(prefs.USD, usd);
    Receive({{"type", "S2C_update_credit"}, {"err", ""}, {"data", {{"credit", 3}}}});
    EXPECT_EQ(prefs.credit, 3);
    EXPECT_EQ(prefs.Acc_credit(), acc + 2);
}

TEST_F(InfoSessionTest, HeartbeatFollowsTheServerClockAndGivesUpASilentConnection) {
    StartServer(Packaged());
    // The relay's port is known once it is constructed, and the client reads its address at
    // launch, so both lines must come before LaunchToGameStart.
    TcpRelay relay(server_->PlainPort());
    clientUrl_ = "ws://127.0.0.1:" + std::to_string(relay.Port()) + "/8056/";
    LaunchToGameStart();
    Quillon::DateTimeMgr& clock = Quillon::DateTimeMgr::Instance();
    Quillon::WSNetMgr& net = Quillon::WSNetMgr::Instance();
    auto& beat =
        dynamic_cast<ProjectApp::HeartBeatCtrl&>(*Quillon::ModuleMgr::Instance().GetCtrl("HeartBeatCtrl"));

    // Puts the server 1000 s ahead of the client, far more than the test itself takes, so the
    // client can reach this time just by taking it from an answer.
    serverClock_->Advance(1000 * 1000);
    const std::int64_t serverNow = serverClock_->NowSeconds();
    // Six seconds are enough for one heartbeat to fall due. The flag alone would not prove the
    // answer, as it may still be set from an earlier beat, so the wait below also asks for the new
    // time.
    Advance(6.0f);
    ASSERT_TRUE(
        PumpUntil([&] { return beat.hasServerHeartBeat && clock.GetServerCurrTimestamp() >= serverNow; }));
    EXPECT_NEAR(double(clock.GetServerCurrTimestamp()), double(serverNow), 1.0);

    // The path to the server goes silent while the socket stays open. One beat goes out …
    relay.Silence(true);
    const int beats = relay.SentCount("C2S_heartbeat");
    Advance(6.0f);
    ASSERT_TRUE(PumpUntil([&] { return relay.SentCount("C2S_heartbeat") == beats + 1; }));
    // … the next tick finds it unanswered and sends no second one …
    Advance(6.0f);
    // That something is not sent cannot be waited for, so fifty frames without elapsed time give a
    // wrongly sent second beat the chance to reach the relay.
    for (int i = 0; i < 50; ++i)
        runtime_->Step(0.0f);
    EXPECT_EQ(relay.SentCount("C2S_heartbeat"), beats + 1);
    EXPECT_TRUE(net.isConnected);
    EXPECT_FALSE(beat.hasServerHeartBeat);
    // … and the one after gives the connection up, so that the login reconnects.
    Advance(6.0f);
    // Counted from the silence: the beat at 6 s goes unanswered, the tick at 12 s sends nothing,
    // and the tick at 18 s closes the connection from the client's side.
    EXPECT_FALSE(net.isConnected);
    EXPECT_FALSE(Quillon::AppGlobal::IsLoginSucceed);
    // The path has to answer again before the wait below, or no new login could complete through
    // it.
    relay.Silence(false);
    ASSERT_TRUE(PumpUntil([&] {
        Advance(0.5f);
        return CtrlCount(CtrlMsg::Login_ReloginSucceed) > 0;
    }));
    EXPECT_TRUE(beat.hasServerHeartBeat);
}

// The tutorial's speech window and the ads stop game time; an accelerated script runs it far
// ahead of the clock. The connection must look like a device on the wall clock in both.
TEST_F(InfoSessionTest, TheConnectionsTimersFollowTheClockWhateverTheGameTimeScale) {
    StartServer(Packaged());
    TcpRelay relay(server_->PlainPort());
    clientUrl_ = "ws://127.0.0.1:" + std::to_string(relay.Port()) + "/8056/";
    LaunchToGameStart();
    Quillon::WSNetMgr& net = Quillon::WSNetMgr::Instance();
    auto& beat =
        dynamic_cast<ProjectApp::HeartBeatCtrl&>(*Quillon::ModuleMgr::Instance().GetCtrl("HeartBeatCtrl"));
    Engine::Time& time = runtime_->GetTime();
    // Puts the time scale back on every way out of the test, including the early return of a
    // failed ASSERT. It holds a reference into the runtime's clock, so the client must not be shut
    // down while it lives.
    struct RestoreScale {
        float& scale;
        float kept;
        ~RestoreScale() { scale = kept; }
    } restore{time.timeScale, time.timeScale};

    time.timeScale = 0;
    const float gameTime = time.time;
    const int before = relay.SentCount("C2S_heartbeat");
    // Each pass waits for the answer as well as for the beat, because a beat left unanswered would
    // keep the next one from being sent and the count would fall behind.
    for (int n = 1; n <= 4; ++n) {
        Advance(6.0f);
        ASSERT_TRUE(PumpUntil([&] {
            return relay.SentCount("C2S_heartbeat") == before + n && beat.hasServerHeartBeat;
        })) << "beat "
            << n;
    }
    EXPECT_EQ(time.time, gameTime);
    // A change made meanwhile reaches the server with the next batch.
    ProjectApp::PreferencesMgr& prefs = ProjectApp::PreferencesMgr::Instance();
    // Raises the data version, so the server's version can match the client's again only after a
    // batch has arrived, although game time still stands still.
    prefs.UsePropTimes(prefs.UsePropTimes() + 1);
    Advance(6.0f);
    ASSERT_TRUE(PumpUntil([&] {
        return ServerAccount().dataVer == prefs.Data_ver() &&
               relay.SentCount("C2S_heartbeat") == before + 5 && beat.hasServerHeartBeat;
    }));

    // An hour and more of game time in under four seconds of the clock.
    time.timeScale = 100;
    const int beats = relay.SentCount("C2S_heartbeat");
    const std::size_t sent = relay.Sent().size();
    // 3600 frames of 1/60 s at a scale of 100 make 6000 s of game time, while the clock moves 3600
    // ms. Timers running on game time would fire hundreds of beats here.
    for (int frame = 0; frame < 3600; ++frame) {
        clock_.AdvanceMilliseconds(1);
        runtime_->Step(1.0f / 60.0f);
    }
    for (int i = 0; i < 50; ++i)
        runtime_->Step(0.0f);
    EXPECT_GT(time.time - gameTime, 3600.0f);
    EXPECT_EQ(relay.SentCount("C2S_heartbeat"), beats);
    // Leaves room for two ordinary messages that may fall due within the 3.6 s, but not for a
    // stream of batches paced by game time.
    EXPECT_LE(relay.Sent().size(), sent + 2);
    EXPECT_TRUE(net.isConnected);
    EXPECT_TRUE(Quillon::AppGlobal::IsLoginSucceed);
    EXPECT_EQ(CtrlCount(CtrlMsg::Login_ReloginSucceed), 0);
}

TEST_F(InfoSessionTest, GiftSwitchIsReportedToTheChannelTheAdSdkAndTheSession) {
    StartServer(Packaged("gifts_switch = false"));
    LaunchToGameStart();
    // Channel events; the ad SDK's custom events share the file under their own kind.
    auto countOf = [this](const std::string& key, const std::string& param) {
        int n = 0;
        for (const Json& e : Analytics())
            n += e["kind"] != "custom" && e.dump().find("\"" + key + "\"") != std::string::npos &&
                 (param.empty() || e.dump().find("\"" + param + "\"") != std::string::npos);
        return n;
    };
    // Keeps the order of the events. The duration is replaced by the word "seconds", since its
    // figure depends on how long the test has run.
    auto sdkEvents = [this] {
        std::vector<std::string> events;
        for (const Json& e : Analytics())
            if (e["kind"] == "custom")
                events.push_back(
                    e["key"].get<std::string>() + "=" +
                    (e["key"] == "gifts_switch" ? e["params"]["value"].get<std::string>() : "seconds"));
        return events;
    };
    EXPECT_EQ(countOf("PayPal_turn_on", "0"), 1);
    EXPECT_EQ(countOf("gifts_switch_on", ""), 0);
    EXPECT_EQ(sdkEvents(), (std::vector<std::string>{"gifts_switch=False"}));
    ASSERT_TRUE(PumpUntil([&] { return ServerStatus("PayPal_turn_on") == "0"; }));

    Receive({{"type", "S2C_info"}, {"err", ""}, {"data", {{"basic", {{"gifts_switch", true}}}}}});
    EXPECT_EQ(countOf("PayPal_turn_on", "1"), 1);
    EXPECT_EQ(countOf("gifts_switch_on", ""), 1);
    EXPECT_EQ(countOf("gifts_switch_open_duration", ""), 1);
    // The order matters: the time spent in the old state is reported before the new value is.
    EXPECT_EQ(sdkEvents(),
              (std::vector<std::string>{"gifts_switch=False", "gifts_switch_open_duration=seconds",
                                        "gifts_switch=True"}));
    EXPECT_EQ(ProjectApp::UserSessionCtrl::Instance->statusDict["PayPal_turn_on"], "1");

    // Three collect presses before the next send: one session event of 3, three channel events.
    for (int i = 0; i < 3; ++i)
        ProjectApp::MmStatisticCtrl::instance->PayPal_click();
    EXPECT_EQ(countOf("PayPal_click", ""), 3);
    EXPECT_EQ(ProjectApp::UserSessionCtrl::Instance->eventsDict["PayPal_click"], 3);
}

TEST_F(InfoSessionTest, UnsentSessionDataIsStoredAtShutdownAndSentAfterTheNextStart) {
    StartServer(Packaged());
    LaunchToGameStart();
    const std::string uid = ServerAccount().uid;
    ProjectApp::UserSessionCtrl& session = *ProjectApp::UserSessionCtrl::Instance;
    session.StatisticEvent("PayPal_click");
    session.StatisticEvent("PayPal_click");
    session.StatisticState("PayPal_turn_on", 1);

    // The server goes first and the client must have noticed it; otherwise the two clicks could
    // still be delivered and nothing would be left to store at shutdown.
    StopServer();
    ASSERT_TRUE(PumpUntil([] { return !Quillon::WSNetMgr::Instance().isConnected; }));
    Shutdown();
    StartServer(Packaged());
    Launch();
    // Checked before any pumping, while the new run has not logged in yet. Once the game has
    // started the stored copies must be gone, or a later start would send the same data twice.
    EXPECT_TRUE(runtime_->Store().HasKey(ProjectApp::UserSessionCtrl::EventsKey));
    EXPECT_TRUE(runtime_->Store().HasKey(ProjectApp::UserSessionCtrl::StatusKey));
    ASSERT_TRUE(PumpUntil([this] { return GameStarted(); }));
    EXPECT_FALSE(runtime_->Store().HasKey(ProjectApp::UserSessionCtrl::EventsKey));
    EXPECT_FALSE(runtime_->Store().HasKey(ProjectApp::UserSessionCtrl::StatusKey));

    const std::int64_t day = Server::ServerDay(serverClock_->NowSeconds(), 0);
    // The events arrive with a later message, so the store is asked until they appear. Both clicks
    // must be there under the old account id as one row with the count 2.
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<Server::UserEventCount> events;
        server_->GetStore().Run([&](Server::StoreTx& tx) { events = tx.UserEvents(uid, day); });
        for (const auto& e : events)
            if (e.name == "PayPal_click") return e.times == 2;
        return false;
    }));
    EXPECT_TRUE(ProjectApp::UserSessionCtrl::Instance->eventsDict.empty());
}

} // namespace
