/*
 * Sends the server input it cannot use and checks how far the damage reaches: a bad message is
 * answered and the session continues, while an oversized frame or too many unreadable ones end
 * that session alone. It also covers the HTTP routes, the cap on sessions and the idle time-out,
 * restarting the server with a changed setting where needed.
 */
#include "ServerFixture.h"

namespace ServerTest {
namespace {

class BadInputTest : public ServerFixture {
protected:
    TestClient Tls() { return TestClient(server_->TlsPort(), true, dir_ / "tls/server.crt"); }
    TestClient Plain() { return TestClient(server_->PlainPort(), false); }
};

TEST_F(BadInputTest, UnreadableMessagesAreAnsweredAndTheSessionGoesOn) {
    auto c = Tls();
    // Four ways to fail: broken JSON, an unknown type, a field of the wrong type and a list where
    // an object is expected. All get the same answer.
    const char* bad[] = {
        "{not json",
        R"({"type":"C2S_no_such_message","data":{}})",
        R"({"type":"C2S_reg_login","data":{"pg":"com.nuvotaro.pinvale","ver_code":"twelve"}})",
        R"([1,2,3])",
    };
    for (const char* text : bad) {
        c.SendText(text);
        Json answer = c.Receive();
        EXPECT_EQ(answer["type"], "S2C_except") << text;
        EXPECT_EQ(answer["err"], "BAD MESSAGE") << text;
    }
    EXPECT_EQ(c.Request("C2S_info", {{"fields", {"basic"}}})["err"], "UNLOGINED");
    ASSERT_TRUE(c.Login("aid-bad").value("err", "").empty());
    c.SendText(R"({"type":"C2S_update_spec_coin","data":{"type":"PP","change":"a lot"}})");
    EXPECT_EQ(c.Receive()["type"], "S2C_except");
    // A known request that is not supported is answered under its own reply type, not as
    // S2C_except.
    Json unsupported = c.Request("C2S_daily_check_in", Json::object());
    EXPECT_EQ(unsupported["type"], "S2C_daily_check_in");
    EXPECT_EQ(unsupported["err"], "UNSUPPORTED");
    EXPECT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
}

TEST_F(BadInputTest, OversizedAndRepeatedlyUnreadableFramesCloseOnlyThatSession) {
    auto bystander = Plain();
    bystander.Login("aid-bystander");

    auto big = Tls();
    // One byte over 64 KiB, and only spaces, so the size alone is at fault. Close code 1009 is
    // WebSocket's \"message too big\".
    big.SendText(std::string(64 * 1024 + 1, ' '));
    EXPECT_EQ(big.WaitClose(), 1009);

    auto noisy = Plain();
    // Twenty unreadable frames are each answered; the twenty-first closes the session with 1002, a
    // protocol error.
    for (int i = 0; i < 20; ++i) {
        noisy.SendBinary("\x02zz-not-a-cipher-text");
        ASSERT_EQ(noisy.Receive()["err"], "BAD MESSAGE") << i;
    }
    noisy.SendBinary("\x02zz-not-a-cipher-text");
    EXPECT_EQ(noisy.WaitClose(), 1002);

    EXPECT_EQ(bystander.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
}

TEST_F(BadInputTest, HttpRoutesAndTheSessionCap) {
    EXPECT_EQ(Http(server_->PlainPort(), "/healthz"), std::make_pair(200, std::string("ok")));
    EXPECT_EQ(Http(server_->PlainPort(), "/nothing/here").first, 404);
    EXPECT_EQ(Http(server_->PlainPort(), "/9999/", true).first, 404);
    // The temporary client closes at the end of this statement, but its login stays in the
    // counters read next.
    Plain().Login("aid-metrics");
    auto [status, metrics] = Http(server_->PlainPort(), "/metrics");
    EXPECT_EQ(status, 200);
    EXPECT_NE(metrics.find("pinvale_logins_total 1"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("pinvale_messages_total{name=\"C2S_reg_login\"} 1"), std::string::npos);

    Restart("", "max_sessions = 1");
    // Holds the one allowed session even before it logs in, so the next attempt gets 503 while
    // this client can still log in.
    auto only = Plain();
    EXPECT_EQ(Http(server_->PlainPort(), "/8006/", true).first, 503);
    EXPECT_TRUE(only.Login("aid-cap").value("err", "").empty());
}

TEST_F(BadInputTest, ASilentSessionIsDroppedAfterTheIdleTimeOut) {
    Restart("", "idle_timeout = 1");
    auto silent = Plain();
    ASSERT_TRUE(silent.Login("aid-silent").value("err", "").empty());
    // The client waits on its socket (bounded) until the server drops it: no close frame, the
    // connection just ends. The server goes on serving new sessions.
    EXPECT_EQ(silent.WaitClose(), -1);
    EXPECT_TRUE(Plain().Login("aid-next").value("err", "").empty());
}

} // namespace
} // namespace ServerTest
