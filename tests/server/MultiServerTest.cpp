// Two server processes on one PostgreSQL database (two servers in this process, each with its
// own pool, registry and login listener): the money rules and the one-session rule hold across
// them, also when a login notice is missed, and both ride out a database restart. Then two real
// processes, one of them killed in the middle of money traffic.
#include "ServerFixture.h"

#include "server/Admin.h"
#include "server/PgStore.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "support/PostgresServer.h"
#include "support/ServerProcess.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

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
    ExpectTenOfFortyRedeemed([&](int i) { return Client(i); }, Admin(), Redeem(5));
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

// A card of the row `balanceCents` lies in, worth that row's least reward, named `from`.
Json CardAt(int64_t balanceCents, const std::string& from, int64_t& changeCents) {
    const int row = balanceCents < 100 ? 0 : balanceCents < 1000 ? 1 : 2;
    changeCents = row == 0 ? 50 : row == 1 ? 10 : 1;
    Json card = CardRequest(static_cast<double>(changeCents) / 100.0, row);
    card["from"] = from;
    return card;
}

int64_t Cents(const Json& dollars) {
    return std::llround(dollars.get<double>() * 100.0);
}

// Lets the test wait on the traders below without sleeping.
struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    void Tick() {
        { std::lock_guard lock(mutex); }
        changed.notify_all();
    }
    template <class Done> bool WaitFor(Done done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), done);
    }
};

// One player of the traffic below: logs in on one process and asks for money until told to stop
// or until its process is gone, keeping what the server acknowledged.
struct Trader {
    std::string aid;
    std::string uid;
    uint16_t port = 0; // TLS: the test process has no AES key for the binary frames
    std::filesystem::path ca;
    int64_t balance = 0;               // cents, as the acknowledged requests left it
    std::set<std::string> cards;       // `from` of the acknowledged cards
    std::set<int64_t> redeemed;        // amounts (cents) of the acknowledged redemptions
    std::optional<std::string> unsure; // a request sent but never answered: a card's `from` or "redeem"
    int64_t unsureChange = 0;          // what it would have moved, in cents
    bool lost = false;                 // the connection went away
    std::string fault;                 // an answer that contradicts what was acknowledged
    std::atomic<int> answered{0};
    std::atomic<bool> finished{false};

    void Run(const std::atomic<bool>& stop, Progress& progress) {
        try {
            TestClient c(port, true, ca);
            if (c.Login(aid, "umid", uid)["data"]["uid"] != uid) fault = "logged in to another account";
            for (int i = 0; !stop && fault.empty(); ++i) {
                // Two redemptions first, then cards, each one unique.
                const bool redeem = i < 2;
                Json request;
                if (redeem) {
                    unsureChange = i == 0 ? -500 : -400;
                    request = {{"amount", -unsureChange / 100},
                               {"redeem_email", "player.one@example.com"},
                               {"mobile", nullptr},
                               {"type", "PP"},
                               {"country", "US"}};
                    unsure = "redeem";
                } else {
                    unsure = fmt::format("{}-card-{}", aid, i);
                    request = CardAt(balance, *unsure, unsureChange);
                }
                c.Send(redeem ? "C2S_redeem_spec_coin" : "C2S_update_spec_coin", request);
                Json answer = c.Receive();
                if (answer["type"] != (redeem ? "S2C_redeem_spec_coin" : "S2C_update_spec_coin")) {
                    fault = "unexpected answer " + answer.dump();
                } else if (redeem) {
                    if (!answer.value("err", "").empty()) {
                        fault = "redemption refused: " + answer.dump();
                    } else {
                        redeemed.insert(-unsureChange);
                        balance += unsureChange;
                    }
                } else {
                    if (Cents(answer["data"]["change"]) == unsureChange) {
                        cards.insert(*unsure);
                        balance += unsureChange;
                    }
                    if (Cents(answer["data"]["spec_coin"]) != balance)
                        fault = "balance " + std::to_string(balance) + " acknowledged, then " + answer.dump();
                }
                unsure.reset();
                ++answered;
                progress.Tick();
            }
        } catch (const std::exception&) {
            lost = true; // `unsure` may or may not have been stored
        }
        finished = true;
        progress.Tick();
    }
};

struct Stored {
    std::vector<Server::SpecCoinRecord> records; // newest first
    std::vector<Server::Redemption> redemptions;
    int64_t balance = 0;
};

// Two pinvale-server processes on one database, money traffic on both, one killed with SIGKILL
// in the middle of it: what was acknowledged is stored, nothing twice, no balance below zero, and
// the players of the killed process find their money on the other one.
TEST(MultiProcessTest, AKilledProcessLosesNoAcknowledgedMoney) {
    Server::ServerLog::SetLevel(Server::LogLevel::Error);
    const auto root = MakeTempDir();
    std::string url;
    try {
        url = TestSupport::PostgresServer::Shared().NewDatabase();
    } catch (const std::exception& e) {
        FAIL() << "no PostgreSQL: " << e.what();
    }
    // Cards without a daily limit, so the traffic lasts until the process is killed.
    std::ifstream testTables(std::string(PINVALE_TEST_DATA) + "/tables.json");
    Json tables = Json::parse(testTables);
    for (auto& row : tables["GpCardConst"])
        if (row["staticKey"] == "gpCard2DailyLimit") row["staticValue"] = 1000000;
    std::ofstream(root / "tables.json") << tables.dump();
    std::unique_ptr<TestSupport::ServerProcess> processes[2];
    for (auto& process : processes) {
        const auto dir = root / std::to_string(&process - processes);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "postgres-url") << url << "\n";
        std::string config = SettingsToml(dir, "", "message_rate = 100000\nmessage_burst = 100000");
        const std::string usual = fmt::format("\"{}/tables.json\"", PINVALE_TEST_DATA);
        config.replace(config.find(usual), usual.size(), "\"" + (root / "tables.json").string() + "\"");
        std::ofstream(dir / "server.toml") << config;
        process = std::make_unique<TestSupport::ServerProcess>(PINVALE_SERVER_EXE, dir / "server.toml");
    }
    Server::PgStore store(url, 1);
    Server::SystemClock clock;
    Server::Admin admin(store, clock, 0);

    constexpr size_t kTraders = 8; // the even ones on process 0, which is killed
    std::vector<std::unique_ptr<Trader>> traders;
    for (size_t t = 0; t < kTraders; ++t) {
        auto& trader = *traders.emplace_back(std::make_unique<Trader>());
        trader.aid = "aid-kill-" + std::to_string(t);
        trader.port = processes[t % 2]->tls;
        trader.ca = root / std::to_string(t % 2) / "tls/server.crt";
        trader.uid =
            TestClient(trader.port, true, trader.ca).Login(trader.aid)["data"]["uid"].get<std::string>();
        admin.Grant(trader.uid, 10);
        trader.balance = 1000;
    }
    std::atomic<bool> stop{false};
    Progress progress;
    std::vector<std::thread> threads;
    for (auto& trader : traders)
        threads.emplace_back([&trader, &stop, &progress] { trader->Run(stop, progress); });
    // Each player of a process has had `count` answers, or has stopped.
    auto answered = [&](size_t process, const std::vector<int>& count) {
        for (size_t t = process; t < kTraders; t += 2)
            if (traders[t]->answered < count[t] && !traders[t]->finished) return false;
        return true;
    };
    EXPECT_TRUE(progress.WaitFor([&] { return answered(0, std::vector<int>(kTraders, 6)); }));
    processes[0]->Signal(SIGKILL);
    std::vector<int> more;
    for (auto& trader : traders)
        more.push_back(trader->answered + 5);
    EXPECT_TRUE(progress.WaitFor([&] { return answered(1, more); }));
    stop = true;
    for (auto& thread : threads)
        thread.join();

    for (size_t t = 0; t < kTraders; ++t) {
        const Trader& trader = *traders[t];
        SCOPED_TRACE(trader.aid);
        EXPECT_EQ(trader.fault, "");
        EXPECT_EQ(trader.lost, t % 2 == 0);
        auto stored = store.Transact([&](Server::StoreTx& tx) {
            return Stored{tx.LatestSpecCoinRecords(trader.uid, 100000), tx.Redemptions(trader.uid),
                          tx.FindAccount(trader.uid)->specCoinCents};
        });
        // Oldest first: each record's balance is the one before it plus its change, never below zero.
        int64_t running = 0;
        std::multiset<std::string> cards;
        for (auto r = stored.records.rbegin(); r != stored.records.rend(); ++r) {
            running += r->changeCents;
            EXPECT_EQ(r->amountCents, running) << r->from;
            EXPECT_GE(r->amountCents, 0) << r->from;
            if (r->kind == "card") cards.insert(r->from);
        }
        EXPECT_EQ(stored.balance, running);
        // Every acknowledged request is stored once; the one left unanswered at most once.
        auto unanswered = [&](const std::string& what) { return trader.unsure && *trader.unsure == what; };
        int64_t unsureStored = 0;
        for (const auto& from : trader.cards)
            EXPECT_EQ(cards.count(from), 1u) << from;
        for (const auto& from : cards) {
            EXPECT_EQ(cards.count(from), 1u) << from;
            EXPECT_TRUE(trader.cards.count(from) || unanswered(from)) << from;
            if (unanswered(from)) unsureStored = trader.unsureChange;
        }
        std::multiset<int64_t> redeemed;
        for (const auto& r : stored.redemptions)
            redeemed.insert(r.coinsCents);
        for (int64_t cents : trader.redeemed)
            EXPECT_EQ(redeemed.count(cents), 1u) << cents;
        for (int64_t cents : redeemed) {
            EXPECT_EQ(redeemed.count(cents), 1u) << cents;
            EXPECT_TRUE(trader.redeemed.count(cents) || unanswered("redeem")) << cents;
            if (!trader.redeemed.count(cents)) unsureStored = -cents;
        }
        EXPECT_EQ(stored.balance, trader.balance + unsureStored);
    }
    // The players of the killed process log in on the survivor, which takes over their session
    // rows: it shows their stored balance and serves their money.
    for (size_t t = 0; t < kTraders; t += 2) {
        const Trader& trader = *traders[t];
        SCOPED_TRACE(trader.aid);
        TestClient c(processes[1]->tls, true, traders[1]->ca);
        Json login = c.Login(trader.aid, "umid", trader.uid)["data"];
        EXPECT_EQ(login["uid"], trader.uid);
        const int64_t balance =
            store.Transact([&](Server::StoreTx& tx) { return tx.FindAccount(trader.uid)->specCoinCents; });
        EXPECT_EQ(Cents(login["basic"]["SPEC_COIN"]["PP"]), balance);
        int64_t change = 0;
        Json card = CardAt(balance, trader.aid + "-after", change);
        EXPECT_EQ(Cents(c.Request("C2S_update_spec_coin", card)["data"]["change"]), change);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

} // namespace
} // namespace ServerTest
