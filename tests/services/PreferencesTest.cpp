// The player preferences on a logged-in client: defaults of a new account, change messages,
// coalesced batches with their version, the pause flush, balance requests and coin spending.
#include "ServicesFixture.h"

#include <nlohmann/json.hpp>

#include "framework/Delegate.h"
#include "framework/config/BaseVO.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/PreferencesDispatcher.h"
#include "services/PreferencesMgr.h"
#include "services/PreferencesMsg.h"

using namespace ServicesTest;
using ProjectApp::PreferencesMgr;
using ProjectApp::PreferencesMsg;
using Json = nlohmann::json;

namespace {

// Each test body starts on a client that has already logged in, because the constructor pumps
// frames until the game start or until the wait runs out.
class PreferencesTest : public ServicesFixture {
protected:
    PreferencesTest() {
        // Launch attaches listeners just for messages already on the watch list, so 9 has to be
        // registered before it.
        WatchCtrl(9);
        StartServer(Packaged());
        Launch();
        // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so a failed start is
        // recorded here and the test body still runs.
        EXPECT_TRUE(PumpUntil([this] { return GameStarted(); })) << "no game start";
    }
    PreferencesMgr& Prefs() { return PreferencesMgr::Instance(); }
    // Searching backwards from position 0 anchors the match to the start of the line, and the
    // newline after the name keeps a longer request name from counting. Immediate sends have
    // another prefix and are left out, unlike in LastSent.
    int SentCount(const std::string& name) const {
        int n = 0;
        for (const std::string& line : Lines())
            n += line.rfind("[WSNetMgr]SendRequest: " + name + "\n", 0) == 0;
        return n;
    }
    // LastSent gives an empty string when no such request was logged, and parsing that throws, so
    // check SentCount first.
    Json LastBatch() const { return Json::parse(LastSent("C2S_preferences"))["data"]; }
};

// A minimal configuration row: the table name comes from here, the index is set by the test.
struct CardRow : Quillon::BaseVO {
    std::string VOName() const override { return "gpCard1"; }
};

TEST_F(PreferencesTest, ANewAccountHasTheDefaultsAndChangesAreAnnouncedOnlyWhenTheyChange) {
    EXPECT_EQ(Prefs().Level(), 1);
    EXPECT_EQ(Prefs().Coin(), 500.0);
    EXPECT_TRUE(Prefs().CoinBig().IsZero());

    int announced = 0;
    Quillon::ChangeValue<int> seen;
    auto listener = Quillon::Delegate<void(const Quillon::ChangeValue<int>&)>::From(
        [&](const Quillon::ChangeValue<int>& change) {
            ++announced;
            seen = change;
        });
    Quillon::PreferencesDispatcher<int>::Instance().AddListener(PreferencesMsg::usePropTimes, listener);
    // Writing back the current value must not reach the listener; the following write of 4 must
    // reach it once, with the old value 0.
    Prefs().UsePropTimes(Prefs().UsePropTimes());
    EXPECT_EQ(announced, 0);
    Prefs().UsePropTimes(4);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(seen.oldValue, 0);
    EXPECT_EQ(seen.newValue, 4);
    EXPECT_EQ(Prefs().preferences.usePropTimes, 4);
    // The listener refers to this test's locals while the dispatcher is a singleton, so it has to
    // go before they do.
    Quillon::PreferencesDispatcher<int>::Instance().RemoveListener(PreferencesMsg::usePropTimes, listener);
}

TEST_F(PreferencesTest, ChangesWithinFiveSecondsGoOutAsOneBatchWithTheNextVersion) {
    Advance(5.25f); // the first login's new-day change goes out first
    // Read after the login batch has left, so that version + 1 is exactly what the next batch must
    // carry.
    const std::int64_t version = Prefs().Data_ver();
    const int batches = SentCount("C2S_preferences");
    // Three writes to one key: the batch is expected to hold just the last value, 3.
    for (int times : {1, 2, 3})
        Prefs().GpCardTodayGetTimes(times);
    Prefs().CoinBig(Quillon::BigInteger("123456789012345678901234567890"));
    Advance(4.5f);
    EXPECT_EQ(SentCount("C2S_preferences"), batches);
    // 4.5 s was still inside the window; this brings the total to 5.25 s, just past five.
    Advance(0.75f);
    ASSERT_EQ(SentCount("C2S_preferences"), batches + 1);
    const Json batch = LastBatch();
    // Comparing the whole object also catches extra keys. The big coin amount travels as a decimal
    // string because it has 30 digits, more than a JSON number held in 64 bits can keep exactly.
    EXPECT_EQ(batch, Json({{"gpCardTodayGetTimes", 3},
                           {"_coin", "123456789012345678901234567890"},
                           {"data_ver", version + 1}}));
    // The server handles the batch on its own threads, so its account is polled instead of read at
    // once.
    ASSERT_TRUE(PumpUntil([&] { return ServerAccount().dataVer == version + 1; }));
    EXPECT_EQ(Json::parse(ServerAccount().preferencesJson)["gpCardTodayGetTimes"], 3);
    // Nothing changed, nothing sent.
    Advance(5.25f);
    EXPECT_EQ(SentCount("C2S_preferences"), batches + 1);
}

TEST_F(PreferencesTest, PauseSendsPendingChangesAtOnceAndCollectionsTravelAsTheyAreThen) {
    Prefs().RedeemCardIds().push_back(3);
    Prefs().SaveRedeemCardIds();
    // Added after the save call and not saved again: finding 5 in the batch shows that the list is
    // read when the batch is sent, not when it is marked as changed.
    Prefs().RedeemCardIds().push_back(5);
    const int batches = SentCount("C2S_preferences");
    // No time is advanced between the dispatch and the count, so the flush has to happen inside
    // the dispatch itself.
    Quillon::AppDispatcher::Instance().Dispatch(Quillon::AppMsg::App_Pause_True, true);
    ASSERT_EQ(SentCount("C2S_preferences"), batches + 1);
    EXPECT_EQ(LastBatch()["redeemCardIds"], Json({3, 5}));
}

TEST_F(PreferencesTest, BalanceRequestsNameTheirConfigurationPosition) {
    CardRow row;
    row.index = 2;
    // Table, index and field are joined to "gpCard1_2_price" for the text form, while conf_pos
    // keeps them apart with 2 as a number.
    Prefs().SaveCredit(-5, row, "price");
    const Json credit = Json::parse(LastSent("C2S_update_credit"))["data"];
    EXPECT_EQ(credit["change"], -5);
    EXPECT_EQ(credit["from"], "gpCard1_2_price");
    EXPECT_EQ(credit["conf_pos"], Json({"gpCard1", 2, "price"}));
    // The spending also reaches analytics.
    EXPECT_TRUE(HasLine("[Channel]FB统计 key:fb_mobile_spent_credits valueToSum:-5parametersJson:"
                        R"({"fb_content_type":"Credit","fb_content_id":"gpCard1_2_price"})"));

    Prefs().SavePPSpecCoin(0.25f, row, "rewardMin");
    const Json card = Json::parse(LastSent("C2S_update_spec_coin"))["data"];
    EXPECT_EQ(card["type"], "PP");
    EXPECT_EQ(card["from"], "gpCard1_2_rewardMin");
    // The document is const, and the const operator[] of nlohmann::json requires the key to exist,
    // so detail has to be sent as an explicit null.
    EXPECT_TRUE(card["detail"].is_null());
}

TEST_F(PreferencesTest, OnlyACoinDecreaseIsReportedAsSpending) {
    const std::string spent = "[Channel]FB统计 key:fb_mobile_spent_credits valueToSum:";
    auto spendLines = [&] {
        int n = 0;
        for (const std::string& line : Lines())
            n += line.rfind(spent, 0) == 0;
        return n;
    };
    // A new account holds 500, so this is a gain of 300 and must stay unreported; going back to
    // 500 below is the change of -300 that counts.
    Prefs().Coin(800);
    EXPECT_EQ(spendLines(), 0);
    Prefs().Coin(500);
    EXPECT_EQ(spendLines(), 1);
    EXPECT_TRUE(
        HasLine(spent + "-300parametersJson:" + R"({"fb_content_type":"Coin","fb_content_id":"Coin_Null"})"));
}

} // namespace
