// Two server processes on one PostgreSQL database (two servers in this process, each with its
// own pool, registry and login listener): the money rules and the one-session rule hold across
// them, and both ride out a database restart.
#include "ServerFixture.h"

#include "server/Admin.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "support/PostgresServer.h"

#include <fstream>

namespace ServerTest {
namespace {

class MultiServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server::ServerLog::SetLevel(Server::LogLevel::Error);
        try {
            std::ofstream(dir_ / "postgres-url") << TestSupport::PostgresServer::Shared().NewDatabase() << "\n";
            for (auto& server : servers_) {
                server = std::make_unique<Server::GameServer>(
                    Server::ServerSettings::Parse(SettingsToml(dir_), dir_), clock_);
                server->Start();
            }
        } catch (const std::exception& e) {
            FAIL() << "cannot start two servers on PostgreSQL: " << e.what();
        }
    }
    void TearDown() override {
        for (auto& server : servers_)
            server.reset();
        std::filesystem::remove_all(dir_);
    }
    // Session i goes to server i % 2.
    std::unique_ptr<TestClient> Client(int i) {
        return std::make_unique<TestClient>(servers_[static_cast<size_t>(i % 2)]->PlainPort(), false);
    }
    Server::Admin Admin() { return Server::Admin(servers_[0]->GetStore(), *clock_, 0); }
    static Json Redeem(double amount) {
        return {{"amount", amount}, {"redeem_email", "player.one@example.com"}, {"mobile", nullptr},
                {"type", "PP"},     {"country", "US"}};
    }
    int64_t Balance(const std::string& uid) {
        return servers_[1]->GetStore().Transact([&](Server::StoreTx& tx) { return tx.FindAccount(uid)->specCoinCents; });
    }

    std::filesystem::path dir_ = MakeTempDir();
    std::shared_ptr<Server::ManualClock> clock_ = std::make_shared<Server::ManualClock>(kStartMs);
    std::unique_ptr<Server::GameServer> servers_[2];
};

TEST_F(MultiServerTest, FortySessionsOnTwoServersRaceForADailyLimitOfTen) {
    ASSERT_TRUE(servers_[1]);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 40; ++i) {
        clients.push_back(Client(i));
        std::string uid = clients.back()->Login("aid-race-" + std::to_string(i))["data"]["uid"];
        Admin().Grant(uid, 5);
    }
    for (auto& c : clients)
        c->Send("C2S_redeem_spec_coin", Redeem(5));
    int succeeded = 0, limited = 0;
    for (auto& c : clients) {
        std::string err = c->Receive().value("err", "");
        succeeded += err.empty();
        limited += err == "DAILY LIMIT";
    }
    EXPECT_EQ(succeeded, 10);
    EXPECT_EQ(limited, 30);
    std::string list = Admin().Redemptions(0);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 11); // a header and ten redemptions
}

// Five sessions of one account over both servers, each login closing the one before, all
// redeeming at once with money for one: whichever are served, one redemption is paid.
TEST_F(MultiServerTest, FiveRedemptionsAtOnceWithMoneyForOne) {
    ASSERT_TRUE(servers_[1]);
    std::vector<std::unique_ptr<TestClient>> clients;
    std::string uid;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(Client(i));
        uid = clients.back()->Login("aid-five", "umid", uid)["data"]["uid"];
        if (i == 0) Admin().Grant(uid, 5);
    }
    for (int i = 0; i < 5; ++i)
        clients[static_cast<size_t>(i)]->Send("C2S_redeem_spec_coin", Redeem(i % 2 ? 4.0 : 5.0));
    // The newest session is never closed: once it is answered, every redemption was decided.
    clients.back()->Receive();
    clients.back()->Request("C2S_heartbeat", nullptr);
    clients.clear();
    std::string list = Admin().Redemptions(std::nullopt);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
    const int64_t paid = list.find("\t5.00\t") != std::string::npos ? 500 : 400;
    EXPECT_EQ(Balance(uid), 500 - paid);
}

TEST_F(MultiServerTest, ALoginOnTheOtherServerClosesTheOlderSession) {
    ASSERT_TRUE(servers_[1]);
    auto first = Client(0);
    std::string uid = first->Login("aid-twice")["data"]["uid"];
    auto second = Client(1);
    EXPECT_EQ(second->Login("aid-twice", "umid", uid)["data"]["uid"], uid);
    EXPECT_EQ(first->WaitClose(), 1000);
    EXPECT_EQ(second->Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
}

TEST_F(MultiServerTest, TheLoginBurstOfADeviceCountsOnBothServers) {
    ASSERT_TRUE(servers_[1]);
    for (int i = 0; i < 5; ++i) {
        clock_->Advance(1000);
        ASSERT_TRUE(Client(i)->Login("aid-burst").value("err", "").empty()) << i;
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Client(i)->Login("aid-burst")["err"], "RELOGIN MUST DELAY") << i;
    clock_->Advance(10000);
    EXPECT_TRUE(Client(1)->Login("aid-burst").value("err", "").empty());
}

TEST_F(MultiServerTest, BothServersRecoverWhenTheDatabaseRestarts) {
    ASSERT_TRUE(servers_[1]);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(Client(i));
        clients.back()->Login("aid-restart-" + std::to_string(i));
    }
    for (auto& c : clients)
        c->Send("C2S_info", {{"fields", {"basic"}}});
    TestSupport::PostgresServer::Shared().Restart();
    // A request caught by the restart is served late or answered with an error word, never left hanging.
    for (auto& c : clients) {
        Json answer = c->Receive();
        if (answer["type"] != "S2C_info") {
            EXPECT_EQ(answer.value("err", ""), "SERVICE UNAVAILABLE");
        }
    }
    // Every request is answered; after the restart each server serves again on its own.
    for (auto& c : clients) {
        bool served = false;
        for (int attempt = 0; attempt < 20 && !served; ++attempt) {
            Json answer = c->Request("C2S_info", {{"fields", {"basic"}}});
            served = answer["type"] == "S2C_info";
            if (!served) {
                EXPECT_EQ(answer.value("err", ""), "SERVICE UNAVAILABLE");
            }
        }
        EXPECT_TRUE(served);
    }
}

} // namespace
} // namespace ServerTest
