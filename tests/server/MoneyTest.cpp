/*
 * Checks the rules for earning and redeeming money, mostly by sending requests to a running server
 * and comparing its answers with balances, histories and counters read back afterwards. An
 * operator object works on the same store as the server, so money granted there can be spent by
 * the next request. Time comes from a clock the tests move by hand, which makes daily limits and
 * the duplicate window exact. The last two tests skip the network: one writes redemptions straight
 * into the store, the other calls the money handler on a store that fails on demand.
 */
#include "ServerFixture.h"

#include "FaultyStore.h"

#include "server/Admin.h"
#include "server/MoneyService.h"
#include "server/OpenStore.h"
#include "server/ServerSettings.h"
#include "server/SqliteStore.h"

#include "net/protocol/LoginRecords.h"
#include "net/protocol/SerializeUtil.h"

#include <algorithm>

namespace ServerTest {
namespace {

class MoneyTest : public ServerFixture {
protected:
    TestClient Client() { return TestClient(server_->PlainPort(), false); }
    // Shares the server's store and clock, so a grant or a status change is seen by the next
    // request without a restart.
    Server::Admin Admin() { return Server::Admin(server_->GetStore(), *clock_, 0); }
    // The defaults pass the type and email checks, so a test spoils one argument and knows which
    // check refused it.
    static Json Redeem(double amount, const std::string& email = "player.one@example.com",
                       const std::string& type = "PP") {
        return {{"amount", amount},
                {"redeem_email", email},
                {"mobile", nullptr},
                {"type", type},
                {"country", "US"}};
    }
    // Two seconds is longer than the one-second duplicate window, so the next card is judged on
    // its own and not as a repeat.
    void Tick() { clock_->Advance(2000); }
};

// A refused card is no error to the client: `err` stays empty, `change` is 0 and `spec_coin`
// carries the stored balance, here still 0.60 from the one accepted card.
TEST_F(MoneyTest, CardsAreCheckedAgainstTheTableAndRejectionsCorrectTheBalance) {
    auto c = Client();
    std::string uid = c.Login("aid-card")["data"]["uid"];
    Json ok = c.Request("C2S_update_spec_coin", CardRequest(0.6, 0));
    EXPECT_EQ(ok["type"], "S2C_update_spec_coin");
    EXPECT_TRUE(ok.value("err", "").empty());
    EXPECT_FLOAT_EQ(ok["data"]["change"].get<float>(), 0.6f);
    EXPECT_FLOAT_EQ(ok["data"]["spec_coin"].get<float>(), 0.6f);
    EXPECT_TRUE(ok["data"]["switch_open"].get<bool>());

    struct Case {
        const char* what;
        Json request;
    };
    // Each bad request starts from the card accepted above and differs in one respect, so a
    // refusal can be traced to that difference.
    Json wrongTable = CardRequest(0.6, 0);
    wrongTable["conf_pos"][0] = "gpCard1";
    Json wrongType = CardRequest(0.6, 0);
    wrongType["type"] = "USD";
    // Stored with the record and sent back in every list of records.
    Json longFrom = CardRequest(0.6, 0);
    longFrom["from"] = std::string(65, 'f');
    const Case cases[] = {{"from above 64 characters", longFrom},
                          {"change above the row", CardRequest(1.5, 0)},
                          {"change below the row", CardRequest(0.2, 0)},
                          {"row of another balance", CardRequest(0.2, 1)},
                          {"row out of the table", CardRequest(0.6, 7)},
                          {"table not in force", wrongTable},
                          {"type", wrongType}};
    for (const auto& k : cases) {
        // Without this step a bad card could be refused as a repeat, and the check it is meant for
        // would go untested.
        Tick();
        Json answer = c.Request("C2S_update_spec_coin", k.request);
        EXPECT_TRUE(answer.value("err", "").empty()) << k.what; // the client must read the correction
        EXPECT_EQ(answer["data"]["change"], 0) << k.what;
        EXPECT_FLOAT_EQ(answer["data"]["spec_coin"].get<float>(), 0.6f) << k.what;
    }

    Admin().GiftsSwitch(uid, false);
    Tick();
    // The same card that paid 0.60 at the start now pays nothing, so the switch alone explains the
    // refusal.
    Json off = c.Request("C2S_update_spec_coin", CardRequest(0.6, 0));
    EXPECT_EQ(off["data"]["change"], 0);
    EXPECT_FALSE(off["data"]["switch_open"].get<bool>());

    Json info = c.Request("C2S_info", {{"fields", {"basic", "SPEC_COINs", "nonsense"}}});
    // One record after nine cards: the seven bad ones and the one sent with the switch off left
    // nothing in the history. The unknown field name does not spoil the rest of the answer.
    ASSERT_EQ(info["data"]["SPEC_COINs"]["PP"].size(), 1u);
    const Json& record = info["data"]["SPEC_COINs"]["PP"][0];
    EXPECT_EQ(record["from"], "gpCard2_0_confPos");
    EXPECT_FLOAT_EQ(record["amount"].get<float>(), 0.6f);
    EXPECT_FALSE(info["data"]["basic"]["gifts_switch"].get<bool>());
    EXPECT_TRUE(info["data"]["invite"].is_null());
}

// The balance goes 0.50, 1.00, 1.20 over three paid cards. At 1.00 the player has left row 0,
// which is why the later cards name row 1.
TEST_F(MoneyTest, DailyCardLimitAndDuplicates) {
    auto c = Client();
    c.Login("aid-daily");
    auto card = [&](double change, int index) {
        return c.Request("C2S_update_spec_coin", CardRequest(change, index))["data"];
    };
    EXPECT_FLOAT_EQ(card(0.5, 0)["change"].get<float>(), 0.5f);
    // This refusal does not use up the daily limit: two more cards are still paid today before the
    // limit of three is reached.
    EXPECT_EQ(card(0.5, 0)["change"], 0); // the same card again within a second
    Tick();
    EXPECT_FLOAT_EQ(card(0.5, 0)["spec_coin"].get<float>(), 1.0f);
    Tick();
    EXPECT_FLOAT_EQ(card(0.2, 1)["spec_coin"].get<float>(), 1.2f);
    Tick();
    Json limited = card(0.2, 1); // a fourth card with a limit of three a day
    EXPECT_EQ(limited["change"], 0);
    EXPECT_FLOAT_EQ(limited["spec_coin"].get<float>(), 1.2f);
    clock_->Advance(24LL * 3600 * 1000);
    EXPECT_FLOAT_EQ(card(0.2, 1)["spec_coin"].get<float>(), 1.4f);
}

// The refusals come in the order of the checks. Redeem(20) on a balance of 10 also fails the
// activity condition, yet the answer is "NOT ENOUGH", so the balance is looked at first; once the
// balance is 30, the condition is what refuses it.
TEST_F(MoneyTest, RedemptionChecksInOrderAndAdminReview) {
    auto c = Client();
    std::string uid = c.Login("aid-redeem")["data"]["uid"];
    Admin().Grant(uid, 10);
    auto err = [&](const Json& req) {
        Json answer = c.Request("C2S_redeem_spec_coin", req);
        EXPECT_EQ(answer["type"], "S2C_redeem_spec_coin");
        return answer.value("err", "");
    };
    EXPECT_EQ(err(Redeem(5, "player.one@example.com", "USD")), "BAD TYPE");
    EXPECT_EQ(err(Redeem(5, "not an address")), "EMAIL NOT RIGHT");
    EXPECT_EQ(err(Redeem(7)), "BAD AMOUNT");
    EXPECT_EQ(err(Redeem(20)), "NOT ENOUGH");
    Admin().Grant(uid, 20);
    EXPECT_EQ(err(Redeem(20)), "CONDITION NOT MET"); // two active days and five props needed
    EXPECT_EQ(err(Redeem(5)), "");
    EXPECT_EQ(err(Redeem(5)), "ALREADY REDEEMED");

    // Row 3 allows one redemption a day in the US, counted for all players.
    auto other = Client();
    std::string otherUid = other.Login("aid-redeem-2")["data"]["uid"];
    Admin().Grant(otherUid, 3);
    EXPECT_EQ(other.Request("C2S_redeem_spec_coin", Redeem(3)).value("err", ""), "");
    // This player still has 25 and has not redeemed 3 before, so only the other player's
    // redemption can have used up the day's one place.
    EXPECT_EQ(err(Redeem(3)), "DAILY LIMIT");
    Json counter = c.Request("C2S_get_counter", {{"name", "redeem_limit_3_US"}, {"type", "daily"}});
    EXPECT_EQ(counter["data"]["cnt"], 1);
    // A client must not be able to move a redemption limit through the general counter request;
    // the counter still reads 1 afterwards.
    c.Send("C2S_add_counter", {{"name", "redeem_limit_3_US"}, {"cnt", 1}, {"type", "daily"}});
    c.Send("C2S_add_counter", {{"name", "level_up"}, {"cnt", 101}, {"type", "daily"}});
    other.Send("C2S_add_counter", {{"name", "level_up"}, {"cnt", 4}, {"type", "daily"}});
    c.Send("C2S_add_counter", {{"name", "level_up"}, {"cnt", 2}, {"type", "daily"}});
    EXPECT_EQ(c.Request("C2S_get_counter", {{"name", "redeem_limit_3_US"}, {"type", "daily"}})["data"]["cnt"],
              1);
    // 4 from one player and 2 from the other make 6, so the counter is shared between players, and
    // the step of 101 was dropped whole, not cut down to a smaller one.
    EXPECT_EQ(c.Request("C2S_get_counter", {{"name", "level_up"}, {"type", "daily"}})["data"]["cnt"], 6);
    clock_->Advance(24LL * 3600 * 1000);
    EXPECT_EQ(c.Request("C2S_get_counter", {{"name", "level_up"}, {"type", "daily"}})["data"]["cnt"], 0);

    Json history = c.Request("C2S_redeem_history", {{"type", "PP"}});
    // The other player's redemption of 3 must not show up here.
    ASSERT_EQ(history["data"]["records"].size(), 1u);
    EXPECT_EQ(history["data"]["records"][0]["status"], 0);
    EXPECT_EQ(history["data"]["records"][0]["amount"], 5);
    EXPECT_EQ(history["data"]["records"][0]["currency"], "USD");

    // The operator rejects it: the money goes back and the client sees the state.
    std::string list = Admin().Redemptions(0);
    // The list starts with a heading line, so the first id follows the first line break, and stoll
    // stops at the end of its digits. The other player has a redemption too, so this relies on the
    // 5 being listed first.
    int64_t id = std::stoll(list.substr(list.find('\n') + 1));
    Admin().SetStatus(id, -2);
    EXPECT_THROW(Admin().SetStatus(id, 1), std::runtime_error); // refunded money is not paid out again
    EXPECT_EQ(c.Request("C2S_redeem_history", {{"type", "PP"}})["data"]["records"][0]["status"], -2);
    Json basic = c.Request("C2S_info", {{"fields", {"basic"}}})["data"]["basic"];
    // 10 + 20 granted, 5 redeemed and 5 given back make 30.
    EXPECT_FLOAT_EQ(basic["SPEC_COIN"]["PP"].get<float>(), 30.0f);
}

// The $20 row wants two active days and five boost uses: each alone is not enough, and a refused
// redemption keeps the balance.
TEST_F(MoneyTest, EachRedemptionConditionIsCheckedOnItsOwn) {
    struct Case {
        const char* aid;
        int days, props;
        const char* err;
    };
    const Case cases[] = {
        {"aid-days-only", 2, 4, "CONDITION NOT MET"},
        {"aid-props-only", 1, 5, "CONDITION NOT MET"},
        {"aid-both", 2, 5, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.aid);
        std::string uid;
        // A day becomes active through a login, so the player logs in once on each day, with the
        // clock moved 24 hours in between.
        for (int day = 1; day <= k.days; ++day) {
            if (day > 1) clock_->Advance(24LL * 3600 * 1000);
            uid = Client().Login(k.aid)["data"]["uid"];
        }
        auto c = Client();
        // A second login on the same day must not count as another active day, or the case with
        // one day would wrongly pass.
        c.Login(k.aid);
        c.Send("C2S_preferences", {{"data_ver", 1}, {"usePropTimes", k.props}});
        Admin().Grant(uid, 20);
        EXPECT_EQ(c.Request("C2S_redeem_spec_coin", Redeem(20)).value("err", ""), k.err);
        Json basic = c.Request("C2S_info", {{"fields", {"basic"}}})["data"]["basic"];
        EXPECT_FLOAT_EQ(basic["SPEC_COIN"]["PP"].get<float>(), std::string(k.err).empty() ? 0.0f : 20.0f);
    }
}

TEST_F(MoneyTest, FortySessionsRaceForADailyLimitOfTen) {
    // The session number is ignored because there is one server for all forty to connect to.
    ExpectTenOfFortyRedeemed([&](int) { return std::make_unique<TestClient>(server_->PlainPort(), false); },
                             Admin(), Redeem(5));
}

// The requests go out on one connection without waiting for answers. After the 5 is paid, the 4
// and the 3 differ from it in amount, so it takes the balance check to stop them.
TEST_F(MoneyTest, FiveRedemptionsAtOnceWithMoneyForOne) {
    auto c = Client();
    std::string uid = c.Login("aid-five")["data"]["uid"];
    Admin().Grant(uid, 5);
    for (double amount : {5.0, 4.0, 3.0, 5.0, 4.0})
        c.Send("C2S_redeem_spec_coin", Redeem(amount));
    int succeeded = 0;
    for (int i = 0; i < 5; ++i)
        succeeded += c.Receive().value("err", "").empty();
    EXPECT_EQ(succeeded, 1);
    Json basic = c.Request("C2S_info", {{"fields", {"basic"}}})["data"]["basic"];
    // Zero also shows which request won: paying the 4 first would leave 1.00, and the 3 would
    // leave 2.00.
    EXPECT_EQ(basic["SPEC_COIN"]["PP"], 0);
}

TEST_F(MoneyTest, RowEdgesCentsAndTheDuplicateWindow) {
    auto c = Client();
    std::string uid = c.Login("aid-edges")["data"]["uid"];
    Admin().Grant(uid, 1.0); // exactly the upper edge of row 0, the lower edge of row 1
    auto card = [&](double change, int index) {
        return c.Request("C2S_update_spec_coin", CardRequest(change, index))["data"];
    };
    // A balance of exactly 1.00 belongs to row 1, so a change that is valid in row 0 is refused: a
    // row includes its lower edge and excludes its upper one.
    EXPECT_EQ(card(0.5, 0)["change"], 0);
    // Applied in whole cents, and the answer says so.
    Json applied = card(0.234, 1);
    // 0.234 becomes 23 cents, and the balance 1.00 + 0.23 = 1.23. The answer must give the applied
    // amount, or the client's own sum would drift from the stored one.
    EXPECT_FLOAT_EQ(applied["change"].get<float>(), 0.23f);
    EXPECT_FLOAT_EQ(applied["spec_coin"].get<float>(), 1.23f);

    clock_->Advance(999);
    EXPECT_EQ(card(0.234, 1)["change"], 0); // the same card within the second
    clock_->Advance(1);
    // Exactly 1000 ms after the paid card the same card is paid again, so the window ends there
    // and the refused try at 999 ms did not restart it. 1.23 + 0.23 = 1.46, with no fraction of a
    // cent carried over.
    EXPECT_FLOAT_EQ(card(0.234, 1)["spec_coin"].get<float>(), 1.46f);
}

// Ids are typed by an operator: "010" or "0x10" must not name redemption 8 or 16.
TEST(AdminTest, NumbersAreDecimalOnlyAndAMissingDatabaseIsAnError) {
    EXPECT_EQ(Server::Admin::ParseNumber("12"), 12);
    EXPECT_EQ(Server::Admin::ParseNumber("0"), 0);
    // A minus sign is accepted only when the second argument allows it, as a status needs; the
    // same "-2" is refused below without it.
    EXPECT_EQ(Server::Admin::ParseNumber("-2", true), -2);
    for (const char* bad :
         {"010", "0x10", "0X10", "1e3", "+5", "-2", "", " 7", "7 ", "12a", "0b1", "9999999999999999999"})
        EXPECT_THROW(Server::Admin::ParseNumber(bad), std::runtime_error) << bad;
    EXPECT_THROW(Server::Admin::ParseNumber("--2", true), std::runtime_error);

    // Run from another folder, a relative data_dir names a database that is not there.
    auto dir = MakeTempDir();
    auto settings = Server::ServerSettings::Parse(SettingsToml(dir), dir);
    settings.storeKind = Server::ServerSettings::StoreKind::Sqlite;
    settings.dataDir = "no-such-data-dir";
    // The database path is a field of its own and does not follow `dataDir`, so both are set.
    settings.database = settings.dataDir / "pinvale.db";
    try {
        Server::OpenExistingStore(settings);
        ADD_FAILURE() << "a missing database was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no database at"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("relative to the working directory"), std::string::npos);
    }
    // The refused open must not leave an empty database behind, which a later try would then find
    // and accept.
    EXPECT_FALSE(std::filesystem::exists(settings.database));
    settings.database = dir / "made.db";
    { Server::OpenStore(settings); } // the server itself makes its database
    // The store opened in the braces above is already closed here, so this opens the file it left
    // on disk.
    EXPECT_NO_THROW(Server::OpenExistingStore(settings));
    std::filesystem::remove_all(dir);
}

TEST_F(MoneyTest, ARedemptionStatusMovesOnlyForward) {
    std::string uid = Client().Login("aid-status")["data"]["uid"];
    // Writes a redemption directly in the wanted status, with no debit. The account therefore
    // starts at 0, and whatever it holds at the end came from refunds.
    auto add = [&](int status) {
        Server::Redemption r;
        r.uid = uid;
        r.rowId = 1;
        r.status = status;
        r.coinsCents = 500;
        r.country = "US";
        r.currency = "USD";
        r.email = "player.one@example.com";
        return server_->GetStore().Transact([&](Server::StoreTx& tx) { return tx.AddRedemption(r); });
    };
    struct Case {
        int from, to;
        bool allowed;
    };
    // From 0 each of the other statuses can be reached, from 2 only 1 and -2; 1, -1 and -2 are
    // final. Repeating a status, as in 2 to 2, is refused as well.
    const Case cases[] = {{0, 1, true},   {0, 2, true},   {0, -1, true},   {0, -2, true}, {2, 1, true},
                          {2, -2, true},  {2, 2, false},  {1, -2, false},  {1, 2, false}, {-1, -2, false},
                          {-1, 1, false}, {-2, 1, false}, {-2, -1, false}, {-2, 2, false}};
    int refunds = 0;
    for (const auto& k : cases) {
        int64_t id = add(k.from);
        if (k.allowed) {
            EXPECT_NO_THROW(Admin().SetStatus(id, k.to)) << k.from << " -> " << k.to;
            refunds += k.to == -2;
        } else {
            try {
                Admin().SetStatus(id, k.to);
                ADD_FAILURE() << k.from << " -> " << k.to;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("already"), std::string::npos) << e.what();
            }
        }
        auto stored =
            server_->GetStore().Transact([&](Server::StoreTx& tx) { return tx.FindRedemption(id); });
        // Read back from the store, because a refused move must leave the old status in place as
        // well as throw.
        EXPECT_EQ(stored->status, k.allowed ? k.to : k.from) << k.from << " -> " << k.to;
    }
    auto account = server_->GetStore().Transact([&](Server::StoreTx& tx) { return tx.FindAccount(uid); });
    // Two allowed moves end in -2, from 0 and from 2, so the balance is 2 * 500 = 1000 cents. A
    // refund paid before the status check would show here as 500 more for each refused move to -2.
    EXPECT_EQ(account->specCoinCents, refunds * 500); // each refund paid once
}

// The handler on a store that fails part-way: the debit, the daily counter and the redemption
// commit together or not at all.
TEST(RedemptionFailureTest, AFailureAfterTheDebitLeavesNothingBehind) {
    namespace P = ProjectApp::Protocol;
    auto dir = MakeTempDir();
    {
        // Lives in an inner block so that the stores are gone before their directory is removed at
        // the end.
        ServiceBench bench(dir);
        // `store` is the one told to fail; the checks read through `real`, so they are not caught
        // by the same failure.
        auto& real = bench.real;
        auto& store = bench.store;
        Server::MoneyService money(bench.ctx);

        Server::Account a;
        a.uid = "00000000000000aa";
        a.inviteCode = "AAAAAAAA";
        a.country = "US";
        a.verName = "1.0.0";
        a.loginDays = 1;
        a.specCoinCents = 1000;
        Server::SessionState session = bench.Player(a);
        P::C2S_redeem_spec_coin request;
        auto& data = request.data.emplace();
        data.type = std::string("PP");
        data.amount = 5;
        data.redeem_email = std::string("player.one@example.com");

        // The 5 dollar redemption is row 1, and its daily counter is kept per row, country and
        // day. The names must match what the handler writes, or the zero checks below would pass
        // without proving anything; the final check for 1 confirms them.
        const std::string counter = "redeem_limit_1_US";
        const std::string period = "day:" + std::to_string(Server::ServerDay(kStartMs / 1000, 0));
        for (const char* failAt : {"ChangeSpecCoin", "AddCounter", "AddRedemption"}) {
            store.FailAt(failAt);
            EXPECT_THROW(money.Redeem(session, request), std::runtime_error) << failAt;
            // Checked after each failure, so that the step that left something behind is named.
            real.Transact([&](Server::StoreTx& tx) {
                EXPECT_EQ(tx.FindAccount(a.uid)->specCoinCents, 1000) << failAt;
                EXPECT_EQ(tx.Counter(counter, period), 0) << failAt;
                EXPECT_TRUE(tx.Redemptions(a.uid).empty()) << failAt;
                EXPECT_TRUE(tx.LatestSpecCoinRecords(a.uid, 10).empty()) << failAt;
            });
        }
        store.FailAt("");
        // The same session and request now succeed, so the three failed tries used up neither the
        // daily limit nor the player's own redemption: 1000 - 500 = 500 cents, counted once.
        money.Redeem(session, request);
        real.Transact([&](Server::StoreTx& tx) {
            EXPECT_EQ(tx.FindAccount(a.uid)->specCoinCents, 500);
            EXPECT_EQ(tx.Counter(counter, period), 1);
            EXPECT_EQ(tx.Redemptions(a.uid).size(), 1u);
        });
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ServerTest
