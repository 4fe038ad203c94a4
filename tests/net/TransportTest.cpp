/*
 * Runs the client transport against a scripted loopback server and checks connection state,
 * application events, delivered messages and log text. A typical test starts the server, puts its
 * address into NetConst, connects, and steps the runtime until a condition holds, since socket
 * work finishes over several frames. The script runs on the server's own thread, so data it shares
 * with a test needs a lock. The address, login flag and game-start flag are statics that outlive a
 * test; the login and start flags are reset by the fixture's set-up.
 */
#include "NetFixture.h"
#include "ScriptedServer.h"

#include "framework/dispatcher/AppMsg.h"
#include "net/protocol/AccountProto.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/ProtoEnvelope.h"
#include "net/protocol/SerializeUtil.h"

#include <mutex>

using namespace Quillon;
using namespace ProjectApp::Protocol;
using NetTest::ScriptedServer;

namespace {
// Used on both sides: by the scripts on what the client sent and by Envelope on what the server is
// about to send.
std::string NameOf(const std::string& json) {
    return SerializeUtil::Parse(json)["type"].get<std::string>();
}

// Builds a binary frame as the server would send it, with the same package name that the fixture
// gives the client.
std::vector<std::uint8_t> Envelope(const std::string& json) {
    return ProtoEnvelope::EncodeBinary(NameOf(json), json, NetTest::kPackage);
}

// Adds a counter for each connection event, so a test can check that an event came exactly once or
// not at all.
class TransportTest : public NetTest::NetFixture {
protected:
    // The base set-up runs first, because it creates the runtime. The listeners capture this; the
    // base TearDown clears the dispatcher before the fixture goes.
    void SetUp() override {
        NetFixture::SetUp();
        for (std::uint32_t id : {AppMsg::WebSocketServer_ConnectStart, AppMsg::WebSocketServer_ConnectSucceed,
                                 AppMsg::WebSocketServer_Disconnect, AppMsg::WebSocketServer_Exception,
                                 AppMsg::WebSocket_PreferencesParseError})
            AppDispatcher::Instance().AddListener(
                id, AppDispatcher::OnEvent::From([this, id](const std::any&) { ++appMsgs[id]; }));
    }
    // Reading a missing id through operator[] gives 0, so an event that was not raised can be
    // compared with 0 directly.
    std::map<std::uint32_t, int> appMsgs;
};
} // namespace

TEST_F(TransportTest, PlainUrlSpeaksBinaryEnvelopesAndSurvivesUnreadableFrames) {
    // After the login reply the script sends five frames that must not reach a listener, and then
    // waits for the client's heartbeat before sending a good one. That the good one arrives shows
    // that the connection lived through the rest. An exception thrown here ends the script and
    // appears in server.Error().
    ScriptedServer server([](ScriptedServer::Conn& conn) {
        const auto login = conn.Read();
        if (!login.binary) throw std::runtime_error("login was not binary");
        const std::string json =
            ProtoEnvelope::DecodeBinary(std::vector<std::uint8_t>(login.bytes.begin(), login.bytes.end()));
        if (NameOf(json) != "C2S_reg_login") throw std::runtime_error("first frame was " + json);
        conn.WriteBinary(Envelope(R"({"type":"S2C_reg_login","data":{"uid":"u-1","now":5}})"));
        conn.WriteText(R"({"type":"S2C_heartbeat","data":{"time":1}})"); // never read on ws:
        // The first byte is the length of the filler: 3 filler bytes follow, then three bytes that
        // are no valid cipher text. The next frame announces 40 filler bytes but has one.
        conn.WriteBinary({3, 'a', 'b', 'c', 1, 2, 3});                   // not decryptable
        conn.WriteBinary({40, 'a'});                                     // shorter than its filler
        conn.WriteBinary(
            ProtoEnvelope::EncodeBinary("S2C_heartbeat", "{oops", NetTest::kPackage));    // malformed JSON
        conn.WriteBinary(Envelope(R"({"type":"S2C_heartbeat","data":{"time":"late"}})")); // wrong type
        const auto beat = conn.Read();
        const std::string beatJson =
            ProtoEnvelope::DecodeBinary(std::vector<std::uint8_t>(beat.bytes.begin(), beat.bytes.end()));
        if (NameOf(beatJson) != "C2S_heartbeat") throw std::runtime_error("second frame was " + beatJson);
        conn.WriteBinary(Envelope(R"({"type":"S2C_heartbeat","data":{"time":2}})"));
        // Keeps the connection open; if the script returned here, a close from the server could
        // change the state the test checks.
        conn.Read(); // until the client goes
    });

    std::vector<int> beats;
    std::string uid;
    // Both flags start as the opposite of what is expected, so a callback that did not run fails
    // the checks.
    bool sentBeforeLogin = true;
    bool sentAfterLogin = false;
    dispatcher().AddPriorityListener("S2C_reg_login", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                         uid = *static_cast<S2C_reg_login&>(m).data->uid;
                                         // Set inside the listener, before the heartbeat, because
                                         // Send refuses messages until login has succeeded.
                                         AppGlobal::IsLoginSucceed = true;
                                         C2S_heartbeat beat;
                                         sentAfterLogin = beat.Send();
                                     }));
    dispatcher().AddListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                 beats.push_back(static_cast<S2C_heartbeat&>(m).data->time);
                             }));

    NetConst::WebSocketUrl = server.Url();
    ::testing::internal::CaptureStderr();
    // Login itself has to go out through ImmediateSend, which does not wait for the login flag.
    // The C2S_info sent with Send right after it is refused, and the log check below looks for
    // that refusal.
    ASSERT_TRUE(mgr().Connect([&] {
        C2S_reg_login login;
        login.data.emplace().pg = NetTest::kPackage;
        EXPECT_TRUE(mgr().ImmediateSend(login));
        C2S_info info;
        info.data.emplace();
        sentBeforeLogin = info.Send();
    }));
    EXPECT_EQ(mgr().State(), WSNetState::Connecting);
    const bool done = StepUntil([&] { return !beats.empty(); });
    // Taken before the ASSERT so that the capture is ended on the failing path too and the log can
    // be part of the message.
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done) << server.Error() << log;

    EXPECT_EQ(uid, "u-1");
    EXPECT_FALSE(sentBeforeLogin);
    EXPECT_TRUE(sentAfterLogin);
    // The text frame with time 1 is missing because a ws connection takes binary frames alone, and
    // the heartbeat with "late" is missing because it could not be read.
    EXPECT_EQ(beats, std::vector<int>{2});
    EXPECT_EQ(appMsgs[AppMsg::WebSocketServer_ConnectStart], 1);
    EXPECT_EQ(appMsgs[AppMsg::WebSocketServer_ConnectSucceed], 1);
    // One for each of the two undecryptable frames, the malformed JSON and the wrong field type.
    // The ignored text frame does not count.
    EXPECT_EQ(appMsgs[AppMsg::WebSocket_PreferencesParseError], 4);
    // The state keeps the mark of the unreadable messages although the socket is still up, so
    // State() alone does not tell whether there is a connection.
    EXPECT_EQ(mgr().State(), WSNetState::PreferencesParseError);
    EXPECT_TRUE(mgr().isConnected);
    EXPECT_NE(log.find("[WSNetMgr]ImmediateSendRequest: C2S_reg_login\n{"), std::string::npos);
    EXPECT_NE(log.find("[WSNetMgr]Can't Send Request: C2S_info {"), std::string::npos);
    EXPECT_NE(log.find("[WSNetMgr]OnReceiveResponse: S2C_heartbeat Exception: data.time"), std::string::npos);
    // Heartbeats are on the list of names kept out of the log, so neither sending nor dispatching
    // one leaves a line; an exception while reading one is still logged, as checked above.
    EXPECT_EQ(log.find("SendRequest: C2S_heartbeat"), std::string::npos) << log;
    EXPECT_EQ(log.find("DispatchResponse: S2C_heartbeat"), std::string::npos) << log;
}

TEST_F(TransportTest, WssSpeaksTextOnlyAndPeerCloseDisconnects) {
    ScriptedServer server(
        [](ScriptedServer::Conn& conn) {
            const auto login = conn.Read();
            if (login.binary || NameOf(login.bytes) != "C2S_reg_login")
                throw std::runtime_error("bad login frame");
            // The mirror image of the ws case: on wss a binary frame is ignored, so time 1 must
            // not show up in beats.
            conn.WriteBinary(Envelope(R"({"type":"S2C_heartbeat","data":{"time":1}})")); // never read on wss:
            conn.WriteText(R"({"type":"S2C_heartbeat","data":{"time":7}})");
            conn.Read(); // the client's heartbeat
            conn.Close(1000, "bye");
        },
        &NetTest::TestCertificate());
    // The test certificate is self-signed, so it has to be given as an extra CA or the handshake
    // would be refused.
    NetConst::TlsCaFile = NetTest::TestCertificate().certFile;
    NetConst::WebSocketUrl = server.Url();
    std::vector<int> beats;
    dispatcher().AddListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                 beats.push_back(static_cast<S2C_heartbeat&>(m).data->time);
                                 C2S_heartbeat beat;
                                 // This answer is what the script's second Read waits for; without
                                 // it the server would not get to its Close.
                                 beat.Send();
                             }));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(mgr().Connect([&] {
        // The script sends no login reply, so the flag is set by hand to let the heartbeat through
        // Send.
        AppGlobal::IsLoginSucceed = true;
        C2S_reg_login login;
        mgr().ImmediateSend(login);
    }));
    EXPECT_TRUE(mgr().isWss);
    const bool done = StepUntil([&] { return appMsgs[AppMsg::WebSocketServer_Disconnect] > 0; });
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done) << server.Error() << log;
    EXPECT_EQ(beats, std::vector<int>{7});
    EXPECT_EQ(mgr().State(), WSNetState::Closed);
    // A close by the peer ends the session: the login flag is cleared and the manager lets go of
    // its socket, unlike a late notice from a replaced socket.
    EXPECT_FALSE(AppGlobal::IsLoginSucceed);
    EXPECT_EQ(mgr().CurrentWebSocket(), nullptr);
    EXPECT_NE(log.find("[WSNetMgr]OnWebSocketClosed code:1000 message:bye"), std::string::npos) << log;
}

TEST_F(TransportTest, UntrustedCertificateIsANetworkException) {
    ScriptedServer server([](ScriptedServer::Conn&) {}, &NetTest::TestCertificate());
    NetConst::WebSocketUrl = server.Url(); // no extra CA: the self-signed certificate is refused
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(mgr().Connect(std::function<void()>{}));
    // A refused handshake is reported through the Exception event, and ConnectSucceed must not
    // have been raised before it.
    const bool done = StepUntil([&] { return appMsgs[AppMsg::WebSocketServer_Exception] > 0; });
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done) << log;
    EXPECT_EQ(mgr().State(), WSNetState::NetworkException);
    EXPECT_FALSE(mgr().isConnected || mgr().isConnecting);
    EXPECT_EQ(appMsgs[AppMsg::WebSocketServer_ConnectSucceed], 0);
    EXPECT_NE(log.find("[WSNetMgr]OnWebSocketError\n"), std::string::npos) << log;
}

TEST_F(TransportTest, LocallyClosedClientReportsAsTheLastSocket) {
    ScriptedServer server([](ScriptedServer::Conn& conn) { conn.Read(); });
    NetConst::WebSocketUrl = server.Url();
    ASSERT_TRUE(mgr().Connect(std::function<void()>{}));
    ASSERT_TRUE(StepUntil([&] { return mgr().isConnected; })) << server.Error();
    AppGlobal::IsLoginSucceed = true;

    WebSocketClient* old = mgr().CurrentWebSocket();
    bool oldClosed = false;
    // A copy, since OnClosed is overwritten on the next line and the manager's own handler still
    // has to be called.
    auto forward = old->OnClosed;
    old->OnClosed = [&, forward](WebSocketClient& c, std::uint16_t code, const std::string& m) {
        // The manager's handler runs first, so its log line is already written when oldClosed ends
        // the wait.
        forward(c, code, m);
        oldClosed = true;
    };
    ::testing::internal::CaptureStderr();
    // Close sets the state at once, while the socket's own close notice arrives some frames later.
    // By then it is no longer the current socket, so the manager logs a warning and does nothing
    // more.
    mgr().Close();
    EXPECT_EQ(mgr().State(), WSNetState::Closed);
    const bool done = StepUntil([&] { return oldClosed; });
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done) << log;
    EXPECT_NE(
        log.find(
            "[WSNetMgr]LastWebSocket OnWebSocketClosed warning:Received the last socket close! code:1000"),
        std::string::npos)
        << log;
    // The late notice must not log the player out or raise Disconnect, as a new connection could
    // already be in use.
    EXPECT_TRUE(AppGlobal::IsLoginSucceed);
    EXPECT_EQ(appMsgs[AppMsg::WebSocketServer_Disconnect], 0);
}

TEST_F(TransportTest, DisposeDeliversWhatWasSentBeforeClosing) {
    std::mutex mutex;
    std::vector<std::string> received;
    ScriptedServer server([&](ScriptedServer::Conn& conn) {
        // The loop has no exit of its own; the exception from Read ends the script, and Finished()
        // becomes true afterwards.
        for (;;) {
            const auto frame = conn.Read(); // throws once the client has closed
            const std::string json = ProtoEnvelope::DecodeBinary(
                std::vector<std::uint8_t>(frame.bytes.begin(), frame.bytes.end()));
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(NameOf(json));
        }
    });
    NetConst::WebSocketUrl = server.Url();
    ASSERT_TRUE(mgr().Connect(std::function<void()>{}));
    ASSERT_TRUE(StepUntil([&] { return mgr().isConnected; })) << server.Error();
    AppGlobal::IsLoginSucceed = true;

    // Sent and disposed in the same frame, as the quit flush does: no frame loop runs after it.
    for (int i = 0; i < 3; ++i) {
        C2S_info info;
        info.data.emplace();
        ASSERT_TRUE(mgr().ImmediateSend(info));
    }
    // Has to send what is still queued before it closes the socket. TearDown calls Dispose again,
    // so a second call must do no harm.
    mgr().Dispose();
    // Waits for the script to end, so that the list is complete when it is compared; the order of
    // arrival is checked with it.
    ASSERT_TRUE(StepUntil([&] { return server.Finished(); })) << server.Error();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(received, (std::vector<std::string>{"C2S_info", "C2S_info", "C2S_info"}));
}

// A quit that stopped before disposing the transport (a failing save in an earlier dispose) leaves
// the connected manager to the exit-time destructors; its client must go before its io_context.
// The server starts in the child: a thread running at the fork could hold a lock the child needs.
TEST_F(TransportTest, UndisposedConnectedManagerExitsCleanly) {
    // The body runs in a child process. Codes 3 and 4 tell a refused Connect from a connection
    // that was not made in time, and _Exit leaves without running the static destructors; the
    // final std::exit(0) does run them, and that is the part under test.
    EXPECT_EXIT(
        {
            // Static, so that exit stops and joins the server's thread (a thread left running at exit
            // is a leak) before the manager, made earlier, goes.
            static ScriptedServer server([](ScriptedServer::Conn& conn) { conn.Read(); });
            NetConst::WebSocketUrl = server.Url();
            if (!mgr().Connect(std::function<void()>{})) std::_Exit(3);
            if (!StepUntil([&] { return mgr().isConnected; }, std::chrono::seconds(30))) std::_Exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TransportTest, ConnectIsRefusedWithoutNetworkOrWhileConnecting) {
    NetConst::NetAvailable = false;
    // Refused before anything starts: the state tells why, and no ConnectStart is raised.
    EXPECT_FALSE(mgr().Connect(std::function<void()>{}));
    EXPECT_EQ(mgr().State(), WSNetState::NoNetwork);
    EXPECT_EQ(appMsgs[AppMsg::WebSocketServer_ConnectStart], 0);

    NetConst::NetAvailable = true;
    ScriptedServer server([](ScriptedServer::Conn& conn) { conn.Read(); });
    NetConst::WebSocketUrl = server.Url();
    EXPECT_TRUE(mgr().Connect(std::function<void()>{}));
    // A second call during the first attempt returns false and leaves that attempt alone, so there
    // is still a single ConnectStart and the connection completes.
    EXPECT_FALSE(mgr().Connect(std::function<void()>{}));
    EXPECT_EQ(mgr().State(), WSNetState::Connecting);
    EXPECT_EQ(appMsgs[AppMsg::WebSocketServer_ConnectStart], 1);
    ASSERT_TRUE(StepUntil([&] { return mgr().isConnected; })) << server.Error();
    EXPECT_FALSE(mgr().isConnecting);

    // Unregistered outgoing names are refused even when connected.
    C2S_heartbeat odd;
    // The name is looked up by its text, so changing the type of a valid message is enough to make
    // it unknown.
    odd.type = "C2S_not_a_message";
    EXPECT_FALSE(mgr().ImmediateSend(odd));
    mgr().Close();
}

TEST_F(TransportTest, StaleClientNotificationsChangeNothing) {
    ScriptedServer server([](ScriptedServer::Conn& conn) { conn.Read(); });
    NetConst::WebSocketUrl = server.Url();
    ASSERT_TRUE(mgr().Connect(std::function<void()>{}));
    ASSERT_TRUE(StepUntil([&] { return mgr().isConnected; })) << server.Error();
    AppGlobal::IsLoginSucceed = true;

    // Declared before the client built on it, so that it is destroyed after it. It is not run, so
    // this client stays idle and serves just as a socket that is not the manager's current one.
    boost::asio::io_context other;
    auto stale = WebSocketClient::Create(other, server.Url(), {});
    ::testing::internal::CaptureStderr();
    // The handlers are called directly to imitate late notices. They compare the client with the
    // current one, so both calls leave a log line but no change of state, flags or events.
    mgr().OnWebSocketError(*stale, "boom");
    mgr().OnWebSocketClosed(*stale, 1006, "gone");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[WSNetMgr]LastWebSocket OnWebSocketError\nboom"), std::string::npos) << log;
    EXPECT_NE(log.find("Received the last socket close! code:1006 message:gone"), std::string::npos) << log;
    EXPECT_EQ(mgr().State(), WSNetState::Connected);
    EXPECT_TRUE(mgr().isConnected);
    EXPECT_TRUE(AppGlobal::IsLoginSucceed);
    EXPECT_EQ(appMsgs[AppMsg::WebSocketServer_Exception] + appMsgs[AppMsg::WebSocketServer_Disconnect], 0);
    mgr().Close();
}

TEST_F(TransportTest, UnreadableTextMarksTheStateOnlyBeforeGameStart) {
    ::testing::internal::CaptureStderr();
    // Called without a connection: handling a message depends on its text and the game flags, not
    // on a socket.
    mgr().ReceiveProtoMsg("{oops");
    EXPECT_EQ(mgr().State(), WSNetState::PreferencesParseError);
    EXPECT_EQ(appMsgs[AppMsg::WebSocket_PreferencesParseError], 1);

    // Puts the state back to another value, so a second mark would be visible after the game has
    // started.
    mgr().SetState(WSNetState::LoginSuccess);
    AppGlobal::IsGameStart = true;
    mgr().ReceiveProtoMsg("{oops");
    // Valid JSON with an unregistered name is logged with its text and dropped; it is not treated
    // as a parse error.
    mgr().ReceiveProtoMsg(R"({"type":"S2C_nobody","data":{}})");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mgr().State(), WSNetState::LoginSuccess);
    EXPECT_EQ(appMsgs[AppMsg::WebSocket_PreferencesParseError], 1);
    // Two spaces, because the name between them is empty: the text failed to parse before a name
    // could be read.
    EXPECT_NE(log.find("[WSNetMgr]OnReceiveResponse:  Exception: malformed JSON"), std::string::npos) << log;
    EXPECT_NE(log.find("[WSNetMgr]OnReceiveResponse: S2C_nobody No Registered Message, Json:\n{"),
              std::string::npos)
        << log;
    // A step gives the dispatcher its turn; nothing from the three messages may be left in its
    // queue.
    Step();
    EXPECT_EQ(dispatcher().QueuedCount(), 0u);
}
