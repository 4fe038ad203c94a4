#include "ServerFixture.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ServerTest {
namespace {

class DurabilityTest : public ServerFixture {};

TEST_F(DurabilityTest, PreferencesApplyOnlyNewerCompleteBatches) {
    auto c = std::make_unique<TestClient>(server_->PlainPort(), false);
    std::string uid = c->Login("aid-prefs")["data"]["uid"];
    auto batch = [&](const Json& values) {
        c->Send("C2S_preferences", values);
        // Answered in order: once the heartbeat is back, the batch has been handled.
        ASSERT_EQ(c->Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    };
    batch({{"data_ver", 5}, {"usePropTimes", 3}, {"gpCardTableName", "gpCard2"}});
    batch({{"data_ver", 4}, {"usePropTimes", 9}});                   // stale
    batch({{"data_ver", 6}, {"usePropTimes", 8}, {"noSuchKey", 1}}); // unknown key: all of it rejected
    batch({{"data_ver", 6}, {"usePropTimes", "many"}});              // wrong type
    Json prefs =
        TestClient(server_->PlainPort(), false).Login("aid-prefs", "umid", uid)["data"]["preferences"];
    EXPECT_EQ(prefs["usePropTimes"], 3);
    EXPECT_EQ(prefs["data_ver"], 5);
    EXPECT_EQ(prefs["gpCardTableName"], "gpCard2");
    EXPECT_EQ(prefs["level"], 1);

    {
        auto d = TestClient(server_->PlainPort(), false);
        d.Login("aid-prefs", "umid", uid);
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

// A real server process, its ports read from its first line of output.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& config) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDERR_FILENO);
            execl(PINVALE_SERVER_EXE, PINVALE_SERVER_EXE, "serve", "--config", config.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 20000) != 1) throw std::runtime_error("server did not start in time");
            char buf[256];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) throw std::runtime_error("server exited at start");
            line.append(buf, static_cast<size_t>(n));
        }
        if (std::sscanf(line.c_str(), "pinvale-server listening plain=%hu tls=%hu", &plain, &tls) != 2)
            throw std::runtime_error("unexpected first line: " + line);
    }
    ~ServerProcess() {
        if (pid_ > 0) Signal(SIGKILL);
        close(out_);
    }
    // Sends the signal and waits (bounded) for the process; its exit status.
    int Signal(int sig) {
        kill(pid_, sig);
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            pollfd none{-1, 0, 0};
            poll(&none, 0, 50); // waiting for the child to exit, not for time to pass
        }
        throw std::runtime_error("server process did not exit");
    }

    uint16_t plain = 0;
    uint16_t tls = 0;

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST_F(DurabilityTest, AcknowledgedChangesSurviveAKilledProcess) {
    server_->Stop(); // this test runs its own process on the same folder layout
    auto dir = MakeTempDir();
    auto config = dir / "server.toml";
    std::ofstream(config) << SettingsToml(dir);
    std::string uid;
    {
        ServerProcess process(config);
        TestClient c(process.plain, false);
        uid = c.Login("aid-kill")["data"]["uid"];
        EXPECT_FLOAT_EQ(c.Request("C2S_update_spec_coin", CardRequest(0.5, 0))["data"]["change"].get<float>(),
                        0.5f);
        EXPECT_FLOAT_EQ(c.Request("C2S_update_spec_coin", CardRequest(0.6, 0))["data"]["change"].get<float>(),
                        0.6f);
        EXPECT_FLOAT_EQ(
            c.Request("C2S_update_spec_coin", CardRequest(0.2, 1))["data"]["spec_coin"].get<float>(), 1.3f);
        c.Send("C2S_preferences", {{"data_ver", 1}, {"usePropTimes", 7}});
        c.Send("C2S_user_event", {{"session_time", 1}, {"events", {{{"e", "PayPal_click"}, {"times", 2}}}}});
        ASSERT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
        int status = process.Signal(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    {
        ServerProcess process(config);
        TestClient c(process.plain, false);
        Json d = c.Login("aid-kill", "umid", uid)["data"];
        EXPECT_EQ(d["uid"], uid);
        EXPECT_FLOAT_EQ(d["basic"]["SPEC_COIN"]["PP"].get<float>(), 1.3f);
        EXPECT_EQ(d["extra_fields"]["SPEC_COINs"]["PP"].size(), 3u);
        EXPECT_EQ(d["preferences"]["usePropTimes"], 7);
        // A graceful stop closes the session with 1001 and exits cleanly.
        int status = -1;
        std::thread stopper([&] { status = process.Signal(SIGTERM); });
        EXPECT_EQ(c.WaitClose(), 1001);
        stopper.join();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace ServerTest
