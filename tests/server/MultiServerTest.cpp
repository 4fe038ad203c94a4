// Two server processes on one PostgreSQL database (two servers in this process, each with its
// own pool, registry and login listener): the money rules and the one-session rule hold across
// them, also when a login notice is missed, and both ride out a database restart.
#include "ServerFixture.h"

#include "server/Admin.h"
#include "server/PgStore.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "support/PostgresServer.h"

#include <chrono>
#include <fmt/format.h>
#include <fstream>

namespace ServerTest {
namespace {

class MultiServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server::ServerLog::SetLevel(Server::LogLevel::Error);
        try {
            url_ = TestSupport::PostgresServer::Shared().NewDatabase();
            std::ofstream(dir_ / "postgres-url") << url_ << "\n";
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
        if (listenerCut_) Postgres().Query("ALTER DATABASE " + Database() + " ALLOW_CONNECTIONS true");
        for (auto& server : servers_)
            server.reset();
        std::filesystem::remove_all(dir_);
    }
    static TestSupport::PostgresServer& Postgres() { return TestSupport::PostgresServer::Shared(); }
    std::string Database() const { return url_.substr(url_.find("dbname=") + 7); }
    // Cuts server `i`'s login listener off the database and keeps it off: the database takes no
    // new connections (the pools keep theirs) until the test ends, so every login notice in
    // between is lost to that server.
    void CutListener(size_t i) {
        const std::string name =
            "pinvale-listener " + static_cast<Server::PgStore&>(servers_[i]->GetStore()).Token();
        const std::string listeners = "FROM pg_stat_activity WHERE application_name = '" + name + "'";
        // The listener connects on its own thread once the server starts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Postgres().Query("SELECT count(*) " + listeners) != "1")
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the login listener never connected";
        Postgres().Query("ALTER DATABASE " + Database() + " ALLOW_CONNECTIONS false");
        listenerCut_ = true;
        // Waits for the listener's backend to be gone.
        ASSERT_EQ(Postgres().Query("SELECT bool_and(pg_terminate_backend(pid, 20000)) " + listeners), "t");
    }
    void RestoreListener() {
        Postgres().Query("ALTER DATABASE " + Database() + " ALLOW_CONNECTIONS true");
        listenerCut_ = false;
    }
    // Session i goes to server i % 2.
    std::unique_ptr<TestClient> Client(int i) {
        return std::make_unique<TestClient>(servers_[static_cast<size_t>(i % 2)]->PlainPort(), false);
    }
    Server::Admin Admin() { return Server::Admin(servers_[0]->GetStore(), *clock_, 0); }
    static Json Redeem(double amount) {
        return {{"amount", amount},
                {"redeem_email", "player.one@example.com"},
                {"mobile", nullptr},
                {"type", "PP"},
                {"country", "US"}};
    }
    int64_t Balance(const std::string& uid) {
        return servers_[1]->GetStore().Transact(
            [&](Server::StoreTx& tx) { return tx.FindAccount(uid)->specCoinCents; });
    }

    // What of an account the money requests below could change.
    std::string Holdings(const std::string& uid) {
        return servers_[1]->GetStore().Transact([&](Server::StoreTx& tx) {
            auto a = tx.FindAccount(uid);
            return fmt::format("balance={} credit={} invited_by={} redemptions={} records={}",
                               a->specCoinCents, a->credit, a->invitedBy, tx.Redemptions(uid).size(),
                               tx.LatestSpecCoinRecords(uid, 100).size());
        });
    }

    std::filesystem::path dir_ = MakeTempDir();
    std::string url_;
    bool listenerCut_ = false;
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

// Server 0 listens no more when the account logs in on server 1: its session row tells server 0
// once the listener is back.
TEST_F(MultiServerTest, AMissedLoginNoticeStillClosesTheOlderSession) {
    ASSERT_TRUE(servers_[1]);
    auto first = Client(0);
    std::string uid = first->Login("aid-missed")["data"]["uid"];
    CutListener(0);
    auto second = Client(1);
    EXPECT_EQ(second->Login("aid-missed", "umid", uid)["data"]["uid"], uid);
    // Nothing has told server 0 yet.
    EXPECT_EQ(first->Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    RestoreListener();
    EXPECT_EQ(first->WaitClose(), 1000);
    EXPECT_EQ(second->Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
}

// While server 0 has missed the notice, its older session still asks for money: the session row
// says no, nothing is stored, and the session closes; the newer session is served.
TEST_F(MultiServerTest, MoneyRequestsOfASessionThatLostItsRowAreRefused) {
    ASSERT_TRUE(servers_[1]);
    std::string code = Client(1)->Login("aid-inviter")["data"]["invite_code"];
    CutListener(0);
    const struct {
        const char* name;
        Json data;
        double grant;
    } requests[] = {
        {"C2S_update_spec_coin", CardRequest(0.5, 0), 0},
        {"C2S_redeem_spec_coin", Redeem(5), 5},
        {"C2S_invited", {{"code", code}}, 0},
    };
    for (const auto& r : requests) {
        const std::string aid = std::string("aid-moved-") + r.name;
        auto older = Client(0);
        std::string uid = older->Login(aid)["data"]["uid"];
        if (r.grant > 0) Admin().Grant(uid, r.grant);
        auto newer = Client(1);
        ASSERT_EQ(newer->Login(aid, "umid", uid)["data"]["uid"], uid);
        const std::string before = Holdings(uid);
        Json refused = older->Request(r.name, r.data);
        EXPECT_EQ(refused["type"], "S2C_unlogined") << r.name;
        EXPECT_EQ(refused["err"], "UNLOGINED") << r.name;
        EXPECT_EQ(older->WaitClose(), 1000) << r.name;
        EXPECT_EQ(Holdings(uid), before) << r.name;
        Json served = newer->Request(r.name, r.data);
        EXPECT_EQ(served["type"], "S2C_" + std::string(r.name).substr(4)) << r.name;
        EXPECT_EQ(served.value("err", ""), "") << r.name;
        EXPECT_NE(Holdings(uid), before) << r.name;
    }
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
