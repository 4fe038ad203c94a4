/*
 * Checks that changes a client has made are still there after the server is stopped, restarted or
 * killed. A client sends its changes, waits for a heartbeat's answer as proof that they were
 * handled, and a later login with the same uid reads them back. The first test restarts the
 * fixture's own server; the second runs the server's executable as a child process, kills it and
 * starts it again on the same config file.
 */
#include "ServerFixture.h"

#include "support/ServerProcess.h"

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace ServerTest {
namespace {

class DurabilityTest : public ServerFixture {};

TEST_F(DurabilityTest, PreferencesApplyOnlyNewerCompleteBatches) {
    // On the heap so that the connection can be closed before Restart.
    auto c = std::make_unique<TestClient>(server_->PlainPort(), false);
    std::string uid = c->Login("aid-prefs")["data"]["uid"];
    auto batch = [&](const Json& values) {
        c->Send("C2S_preferences", values);
        // Answered in order: once the heartbeat is back, the batch has been handled.
        ASSERT_EQ(c->Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    };
    // The one batch of the four that counts: 4 is older than 5, and both batches with 6 are
    // rejected whole, so version 5 and a count of 3 remain.
    batch({{"data_ver", 5}, {"usePropTimes", 3}, {"gpCardTableName", "gpCard2"}});
    batch({{"data_ver", 4}, {"usePropTimes", 9}});                   // stale
    batch({{"data_ver", 6}, {"usePropTimes", 8}, {"noSuchKey", 1}}); // unknown key: all of it rejected
    batch({{"data_ver", 6}, {"usePropTimes", "many"}});              // wrong type
    Json prefs =
        TestClient(server_->PlainPort(), false).Login("aid-prefs", "umid", uid)["data"]["preferences"];
    EXPECT_EQ(prefs["usePropTimes"], 3);
    EXPECT_EQ(prefs["data_ver"], 5);
    EXPECT_EQ(prefs["gpCardTableName"], "gpCard2");
    // Not sent by a batch, so it keeps its default.
    EXPECT_EQ(prefs["level"], 1);

    {
        auto d = TestClient(server_->PlainPort(), false);
        d.Login("aid-prefs", "umid", uid);
        // Version 6 is still free, since the rejected batches did not use it up. The keys left out
        // here keep their values: usePropTimes is still 3 after the restart.
        d.Send("C2S_preferences", {{"data_ver", 6}, {"redeemCardIds", {1, 3}}, {"gpCardCurrentReward", 1.5}});
        d.Request("C2S_heartbeat", nullptr);
    }
    c.reset();
    Restart();
    prefs = TestClient(server_->PlainPort(), false).Login("aid-prefs", "umid", uid)["data"]["preferences"];
    EXPECT_EQ(prefs["usePropTimes"], 3);
    EXPECT_EQ(prefs["redeemCardIds"], Json({1, 3}));
    EXPECT_EQ(prefs["data_ver"], 6);
}

using TestSupport::ServerProcess;

TEST_F(DurabilityTest, AcknowledgedChangesSurviveAKilledProcess) {
    server_->Stop(); // this test runs its own process on the same folder layout
    auto dir = MakeTempDir();
    auto config = dir / "server.toml";
    std::ofstream(config) << SettingsToml(dir);
    std::string uid;
    {
        ServerProcess process(PINVALE_SERVER_EXE, config);
        TestClient c(process.plain, false);
        uid = c.Login("aid-kill")["data"]["uid"];
        EXPECT_FLOAT_EQ(c.Request("C2S_update_spec_coin", CardRequest(0.5, 0))["data"]["change"].get<float>(),
                        0.5f);
        EXPECT_FLOAT_EQ(c.Request("C2S_update_spec_coin", CardRequest(0.6, 0))["data"]["change"].get<float>(),
                        0.6f);
        // 0.5 + 0.6 + 0.2 = 1.3, in three records; both are checked again after the kill.
        EXPECT_FLOAT_EQ(
            c.Request("C2S_update_spec_coin", CardRequest(0.2, 1))["data"]["spec_coin"].get<float>(), 1.3f);
        c.Send("C2S_preferences", {{"data_ver", 1}, {"usePropTimes", 7}});
        c.Send("C2S_user_event", {{"session_time", 1}, {"events", {{{"e", "PayPal_click"}, {"times", 2}}}}});
        // The two messages before this are not waited for one by one, so without the heartbeat the
        // kill could overtake them.
        ASSERT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
        int status = process.Signal(SIGKILL);
        // Ended by the signal itself, so no shutdown code had a chance to save anything.
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    {
        ServerProcess process(PINVALE_SERVER_EXE, config);
        TestClient c(process.plain, false);
        Json d = c.Login("aid-kill", "umid", uid)["data"];
        EXPECT_EQ(d["uid"], uid);
        EXPECT_FLOAT_EQ(d["basic"]["SPEC_COIN"]["PP"].get<float>(), 1.3f);
        EXPECT_EQ(d["extra_fields"]["SPEC_COINs"]["PP"].size(), 3u);
        EXPECT_EQ(d["preferences"]["usePropTimes"], 7);
        // A graceful stop sends the session elsewhere (1012, service restart) and exits cleanly.
        int status = -1;
        // Signal returns the exit status, so it waits for the process to end. It runs on its own
        // thread so that this one can receive the close meanwhile; status is read after the join.
        std::thread stopper([&] { status = process.Signal(SIGTERM); });
        EXPECT_EQ(c.WaitClose(), 1012);
        stopper.join();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::error_code ec;
    // With an error code, a failed clean-up does not throw.
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace ServerTest
