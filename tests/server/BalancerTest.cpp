// The sample deployment for real: nginx from deploy/ in front of two pinvale-server processes on
// one PostgreSQL database. Players reach them through nginx from addresses of their own; one
// process is drained under money traffic and its players carry on at the other.
#include "ServerFixture.h"

#include "net/protocol/EncryptConst.h"
#include "support/PostgresServer.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <boost/asio/connect.hpp>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ServerTest {
namespace {

namespace net = boost::asio;

uint16_t FreePort() {
    net::io_context io;
    net::ip::tcp::acceptor a(io, net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// nginx with the sample configuration, in the foreground as a child of the test.
class Nginx {
public:
    Nginx(const std::filesystem::path& run, const std::vector<std::pair<uint16_t, uint16_t>>& processes)
        : plain(FreePort()), tls(FreePort()) {
        std::string conf = ReadFile(std::filesystem::path(PINVALE_DEPLOY_DIR) / "nginx.conf.in");
        std::string binary, text;
        for (const auto& [b, t] : processes) {
            binary += "server 127.0.0.1:" + std::to_string(b) + " max_fails=1 fail_timeout=5s; ";
            text += "server 127.0.0.1:" + std::to_string(t) + " max_fails=1 fail_timeout=5s; ";
        }
        Replace(conf, "@RUN@", run.string());
        Replace(conf, "@WORKERS@", "1"); // one round robin, so that both processes get players
        Replace(conf, "@HOST@", "127.0.0.1");
        Replace(conf, "@PLAIN_PORT@", std::to_string(plain));
        Replace(conf, "@TLS_PORT@", std::to_string(tls));
        Replace(conf, "@BINARY_UPSTREAMS@", binary);
        Replace(conf, "@TEXT_UPSTREAMS@", text);
        std::ofstream(run / "nginx.conf") << conf;
        if (std::system(("'" + std::string(PINVALE_SERVER_EXE) + "' gen-cert '" + (run / "tls").string() +
                         "' >/dev/null")
                            .c_str()) != 0)
            throw std::runtime_error("gen-cert failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::closefrom(3);
            ::execl("/usr/sbin/nginx", "nginx", "-p", run.c_str(), "-c", (run / "nginx.conf").c_str(), "-g",
                    "daemon off;", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            net::io_context io;
            net::ip::tcp::socket s(io);
            boost::system::error_code ec;
            s.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), plain), ec);
            if (!ec) return;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                throw std::runtime_error("nginx exited at start:\n" + ReadFile(run / "nginx-error.log"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("nginx did not listen in time");
    }
    ~Nginx() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    uint16_t plain, tls;

private:
    pid_t pid_ = -1;
};

class BalancerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's clients encode envelopes with the deployment's key, as the servers do.
        if (!ProjectApp::Protocol::EncryptConst::IsSet())
            ProjectApp::Protocol::EncryptConst::Set("Pv7kQ2mN9xR4tB6w", "Lc3hZ8dF1jS5vY0e");
        if (!std::filesystem::exists("/usr/sbin/nginx"))
            FAIL() << "nginx is not installed (scripts/install-deps.sh installs it)";
        try {
            std::ofstream(dir_.path / "postgres-url")
                << TestSupport::PostgresServer::Shared().NewDatabase() << "\n";
            for (int i = 0; i < 2; ++i) {
                const uint16_t binary = FreePort(), text = FreePort();
                std::string toml = SettingsToml(dir_.path, "",
                                                "trusted_proxies = [\"127.0.0.1\"]\n"
                                                "max_unlogged_per_address = 1\ndrain_timeout = 5");
                Replace(toml, "port = 0\ntls = true",
                        "port = " + std::to_string(text) + "\ntls_terminated = true");
                Replace(toml, "port = 0\n", "port = " + std::to_string(binary) + "\n");
                const auto config = dir_.path / ("server" + std::to_string(i) + ".toml");
                std::ofstream(config) << toml;
                processes_[i] = std::make_unique<TestSupport::ServerProcess>(PINVALE_SERVER_EXE, config);
                ports_.emplace_back(binary, text);
            }
            nginx_ = std::make_unique<Nginx>(dir_.path, ports_);
        } catch (const std::exception& e) {
            FAIL() << "cannot bring up nginx and two servers on PostgreSQL: " << e.what();
        }
    }
    std::unique_ptr<TestClient> Through(const std::string& source, ClientRoute route = {}) {
        route.source = source;
        return std::make_unique<TestClient>(nginx_->plain, route);
    }

    TestSupport::TempDir dir_{"pinvale-balancer"};
    std::unique_ptr<TestSupport::ServerProcess> processes_[2];
    std::vector<std::pair<uint16_t, uint16_t>> ports_;
    std::unique_ptr<Nginx> nginx_;
};

TEST_F(BalancerTest, ThePlayersOwnAddressesCountNotTheBalancers) {
    // One waiting connection per address and process, nginx taking turns: of 127.0.0.2's three,
    // the third takes the place of the first at the first process; 127.0.0.3 is an address of its
    // own and makes no room at the second (where a count by nginx's address would close the .2).
    auto a = Through("127.0.0.2"), b = Through("127.0.0.2"), c = Through("127.0.0.2");
    auto other = Through("127.0.0.3");
    EXPECT_FALSE(LogsIn(*a, "aid-address-a"));
    EXPECT_TRUE(LogsIn(*b, "aid-address-b"));
    EXPECT_TRUE(LogsIn(*c, "aid-address-c"));
    EXPECT_TRUE(LogsIn(*other, "aid-address-other"));
    // Straight to a process, a claimed address is believed from no one but the balancer.
    TestClient first(ports_[0].first, ClientRoute{"127.0.0.4", "", {{"X-Forwarded-For", "198.51.100.8"}}});
    TestClient second(ports_[0].first, ClientRoute{"127.0.0.4", "", {{"X-Forwarded-For", "198.51.100.9"}}});
    EXPECT_FALSE(LogsIn(first, "aid-forged-1"));
    EXPECT_TRUE(LogsIn(second, "aid-forged-2"));
    // Through nginx a claimed address is replaced by what nginx saw.
    auto forged = Through("127.0.0.5", ClientRoute{"", "", {{"X-Forwarded-For", "198.51.100.7"}}});
    auto forgedToo = Through("127.0.0.5", ClientRoute{"", "", {{"X-Forwarded-For", "198.51.100.6"}}});
    auto forgedThird = Through("127.0.0.5", ClientRoute{"", "", {{"X-Forwarded-For", "198.51.100.5"}}});
    EXPECT_FALSE(LogsIn(*forged, "aid-forged-3")); // the third of 127.0.0.5 at the same process
    EXPECT_TRUE(LogsIn(*forgedThird, "aid-forged-5"));
}

TEST_F(BalancerTest, ADrainedProcessLosesNothingAndItsPlayersMoveToTheOther) {
    struct Player {
        std::string aid, uid, source;
        std::unique_ptr<TestClient> client;
        float balance = 0; // the last balance the server acknowledged
        int moves = 0;
    };
    std::vector<Player> players(6);
    for (size_t i = 0; i < players.size(); ++i) {
        Player& p = players[i];
        p.aid = "aid-balancer-" + std::to_string(i);
        p.source = "127.0.0." + std::to_string(10 + i);
        p.client = Through(p.source);
        p.uid = p.client->Login(p.aid)["data"]["uid"];
    }
    std::thread drain;
    int drainStatus = -1;
    for (int round = 0; round < 8; ++round) {
        if (round == 3) drain = std::thread([&] { drainStatus = processes_[0]->Signal(SIGTERM); });
        for (Player& p : players) {
            p.client->Send("C2S_update_spec_coin", CardRequest(round % 2 ? 0.6 : 0.5, 0));
            int close = 0;
            if (auto answer = p.client->ReceiveOrClose(close)) {
                p.balance = (*answer)["data"]["spec_coin"].get<float>();
                continue;
            }
            // Sent elsewhere: back in through the balancer, to the process that stays.
            EXPECT_EQ(close, 1012) << p.aid;
            ++p.moves;
            p.client = Through(p.source);
            Json login = p.client->Login(p.aid, "umid", p.uid);
            ASSERT_EQ(login["data"]["uid"], p.uid);
            EXPECT_FLOAT_EQ(login["data"]["basic"]["SPEC_COIN"]["PP"].get<float>(), p.balance) << p.aid;
        }
    }
    drain.join();
    EXPECT_TRUE(WIFEXITED(drainStatus) && WEXITSTATUS(drainStatus) == 0);
    int moved = 0;
    for (Player& p : players) {
        EXPECT_LE(p.moves, 1) << p.aid;
        moved += p.moves;
        p.client.reset();
        // What the database holds is what the player was told, card for card.
        Json login = Through(p.source)->Login(p.aid, "umid", p.uid)["data"];
        EXPECT_FLOAT_EQ(login["basic"]["SPEC_COIN"]["PP"].get<float>(), p.balance) << p.aid;
    }
    EXPECT_GE(moved, 1); // the drained process had players
}

} // namespace
} // namespace ServerTest
