#include "ServerFixture.h"

#include "FaultyStore.h"

#include "server/AccountService.h"
#include "server/SqliteStore.h"
#include "server/Store.h"

#include <sqlite3.h>

namespace ServerTest {
namespace {

// Adds a plain-port client and direct access to the running server's store, so a test can compare
// the answers with what was written.
class AccountTest : public ServerFixture {
protected:
    TestClient Client() { return TestClient(server_->PlainPort(), false); }
    Server::Store& Store() { return server_->GetStore(); }
};

TEST_F(AccountTest, ReportsPushesAndPersonalDataAreStored) {
    auto c = Client();
    std::string uid = c.Login("aid-reports")["data"]["uid"];
    // The same event on the same day adds up in one row: 3 and then 2 give the 5 expected below.
    c.Send("C2S_user_event", {{"session_time", 1}, {"events", {{{"e", "PayPal_click"}, {"times", 3}}}}});
    c.Send("C2S_user_event", {{"session_time", 1}, {"events", {{{"e", "PayPal_click"}, {"times", 2}}}}});
    c.Send("C2S_user_status", {{"status", {{{"name", "PayPal_turn_on"}, {"value", "0"}}}}});
    // A status is replaced and not added up, so the later \"1\" is what remains.
    c.Send("C2S_user_status", {{"status", {{{"name", "PayPal_turn_on"}, {"value", "1"}}}}});
    c.Send("C2S_ad_event", {{"sdk", "max"}, {"type", "rv"}, {"id", "1"}, {"name", "n"}, {"event", "show"}});
    c.Send("C2S_adwords", {{"referrer", "utm_source=test"}});
    EXPECT_EQ(c.Request("C2S_push",
                        {{"type", "daily"}, {"content", "c"}, {"title", "t"}, {"start", 1}})["data"]["ok"],
              true);
    EXPECT_EQ(c.Request("C2S_push", {{"type", "offline"}, {"content", "c"}})["type"], "S2C_push");
    EXPECT_EQ(c.Request("C2S_clear_push", {{"types", {"daily"}}})["data"]["ok"], true);
    EXPECT_EQ(c.Request("C2S_set_personal", {{"nick", "Ann"}, {"firebase_token", "tok"}})["type"],
              "S2C_set_personal");
    // A nick of 257 characters is refused as a whole and the stored one stays, as the final check
    // for \"Ann\" shows.
    EXPECT_EQ(c.Request("C2S_set_personal", {{"nick", std::string(257, 'x')}})["err"], "TOO LONG");

    Store().Transact([&](Server::StoreTx& tx) {
        auto events = tx.UserEvents(uid, Server::ServerDay(kStartMs / 1000, 0));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].times, 5);
        EXPECT_EQ(tx.UserStatus(uid, "PayPal_turn_on"), "1");
        // The two records fit one ad event and one adwords report.
        EXPECT_EQ(tx.CountAdEvents(uid), 2);
        // Two pushes were sent and only the daily type was cleared, so the offline one is left.
        EXPECT_EQ(tx.CountPushes(uid), 1);
    });
    Json personal = c.Request("C2S_info", {{"fields", {"personal"}}})["data"]["personal"];
    EXPECT_EQ(personal["nick"], "Ann");
    EXPECT_EQ(personal["firebase_token"], "tok");
}

// A failed attempt with one's own code or an unknown one does not use up the single chance, since
// the real code still works afterwards. The repeat is refused before any reward: the inviter ends
// with a count of 1 and a credit of 800, not 1600.
TEST_F(AccountTest, AnInviteCodeCountsOnceAndRewardsBoth) {
    auto inviter = Client();
    Json first = inviter.Login("aid-inviter")["data"];
    auto invitee = Client();
    std::string self = invitee.Login("aid-invitee")["data"]["invite_code"];
    EXPECT_EQ(invitee.Request("C2S_invited", {{"code", self}})["err"], "BAD CODE");
    EXPECT_EQ(invitee.Request("C2S_invited", {{"code", "NOSUCH00"}})["err"], "BAD CODE");
    Json ok = invitee.Request("C2S_invited", {{"code", first["invite_code"]}});
    EXPECT_TRUE(ok.value("err", "").empty());
    EXPECT_EQ(ok["data"]["invited"], 1);
    EXPECT_EQ(ok["data"]["credit"], 800);
    EXPECT_EQ(invitee.Request("C2S_invited", {{"code", first["invite_code"]}})["err"], "ALREADY INVITED");
    Json info = inviter.Request("C2S_info", {{"fields", {"invite", "basic"}}})["data"];
    EXPECT_EQ(info["invite"]["count"], 1);
    EXPECT_EQ(info["basic"]["credit"], 800);
}

// One account cannot fill the disk through its reports: status names are capped per account,
// event names per account and day, names and values are bounded.
TEST_F(AccountTest, ReportsOfOneAccountAreBounded) {
    Restart("", "", "max_status_names = 3\nmax_event_names = 2");
    auto c = Client();
    std::string uid = c.Login("aid-reports")["data"]["uid"];
    Json status = Json::array(), events = Json::array();
    for (int i = 0; i < 10; ++i) {
        status.push_back({{"name", "s" + std::to_string(i)}, {"value", "v"}});
        events.push_back({{"e", "e" + std::to_string(i)}, {"times", 1}});
    }
    status.push_back({{"name", std::string(65, 'n')}, {"value", "v"}});
    status.push_back({{"name", "s0"}, {"value", std::string(257, 'v')}});
    c.Send("C2S_user_status", {{"status", status}});
    c.Send("C2S_user_event", {{"session_time", 1}, {"events", events}});
    c.Send("C2S_user_status", {{"status", {{{"name", "s1"}, {"value", "updated"}}}}});
    ASSERT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat"); // all stored by now
    Store().Transact([&](Server::StoreTx& tx) {
        EXPECT_EQ(tx.UserStatus(uid, "s2"), "v");
        EXPECT_EQ(tx.UserStatus(uid, "s3"), std::nullopt);
        EXPECT_EQ(tx.UserStatus(uid, "s1"), "updated"); // a known name is still updated
        EXPECT_EQ(tx.UserStatus(uid, "s0"), "v");       // the long value was refused
        EXPECT_EQ(tx.UserStatus(uid, std::string(65, 'n')), std::nullopt);
        EXPECT_EQ(tx.UserEvents(uid, Server::ServerDay(kStartMs / 1000, 0)).size(), 2u);
    });
}

// One message costs the store a bounded amount of work: a section asked for many times is made
// once, and a push clear with a flood of types is refused.
TEST(StoreAmplificationTest, ASectionIsReadOnceAndPushTypesAreBounded) {
    namespace P = ProjectApp::Protocol;
    auto dir = MakeTempDir();
    {
        ServiceBench bench(dir);
        auto& store = bench.store;
        Server::AccountService accounts(bench.ctx);
        Server::Account a;
        a.uid = "00000000000000aa";
        a.inviteCode = "AAAAAAAA";
        Server::SessionState session = bench.Player(a);

        P::C2S_info info;
        info.data.emplace().fields = std::vector<std::string>(4900, "SPEC_COINs");
        info.data->fields->push_back("basic");
        auto answer = accounts.Info(session, info);
        ASSERT_EQ(answer.replies.size(), 1u);
        EXPECT_EQ(store.Calls("LatestSpecCoinRecords"), 1);

        P::C2S_clear_push clear;
        clear.data.emplace().types = std::vector<std::string>(5000, "daily");
        accounts.ClearPush(session, clear);
        EXPECT_EQ(store.Calls("ClearPushes"), 1); // the same type 5000 times is one type
        std::vector<std::string> many;
        for (int i = 0; i < 5000; ++i)
            many.push_back("t" + std::to_string(i));
        clear.data->types = many;
        EXPECT_EQ(accounts.ClearPush(session, clear).replies.size(), 1u); // still answered
        EXPECT_EQ(store.Calls("ClearPushes"), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(StoreTest, AGroupCommitsItsGoodWorkAndUndoesAFailedPartAlone) {
    auto dir = MakeTempDir();
    {
        // Lives in an inner scope so that the database is closed before its folder is removed.
        Server::SqliteStore store(dir / "g.db");
        // Power-loss safe unless the settings say otherwise.
        sqlite3_stmt* pragma = store.Statement("PRAGMA synchronous");
        ASSERT_EQ(sqlite3_step(pragma), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(pragma, 0), 2); // FULL
        // After returning a row the statement is still active; the reset finishes it before the
        // store begins other work.
        sqlite3_reset(pragma);

        auto create = [&](const std::string& uid, const std::string& code) {
            Server::Account a;
            a.uid = uid;
            a.inviteCode = code;
            store.Transact([&](Server::StoreTx& tx) { tx.CreateAccount(a); });
        };
        // Each create is a Transact of its own inside the open group. The failing one throws to
        // its caller and loses even its first, valid insert, while the accounts before and after
        // it are committed together.
        store.BeginGroup();
        create("00000000000000a1", "AAAAAAA1");
        EXPECT_THROW(store.Transact([&](Server::StoreTx& tx) {
            Server::Account b;
            b.uid = "00000000000000b1";
            b.inviteCode = "BBBBBBB1";
            tx.CreateAccount(b);
            tx.CreateAccount(b); // a duplicate: this part fails, after a write
        }),
                     std::runtime_error);
        create("00000000000000a2", "AAAAAAA2");
        EXPECT_TRUE(store.CommitGroup());
        store.Transact([&](Server::StoreTx& tx) {
            EXPECT_TRUE(tx.UidExists("00000000000000a1"));
            EXPECT_FALSE(tx.UidExists("00000000000000b1"));
            EXPECT_TRUE(tx.UidExists("00000000000000a2"));
        });
    }
    std::filesystem::remove_all(dir);
}

TEST(EmbeddingTest, TheShippedSettingsServeALoginOnEphemeralPorts) {
    auto dir = MakeTempDir();
    {
        Server::GameServer server(
            Server::ServerSettings::ForEmbedding(PINVALE_SOURCE_ASSETS "/server/server.toml", dir));
        server.Start();
        // The ports are chosen by the system, so they can be read only after Start.
        ASSERT_NE(server.PlainPort(), 0);
        ASSERT_NE(server.TlsPort(), 0);
        {
            // The client checks the server against the certificate found in the server's own data
            // folder. Its scope closes the connection before the server is stopped.
            TestClient tls(server.TlsPort(), true, dir / "tls/server.crt");
            Json login = tls.Login("aid-embedded");
            EXPECT_TRUE(login.value("err", "").empty()) << login.dump();
            EXPECT_FALSE(login["data"]["game_settings_info"]["zip"].get<std::string>().empty());
        }
        server.Stop();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ServerTest
