#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/Label.h"
#include "platform/AdOverlay.h"
#include "support/AdsPlatform.h"
#include "support/GameHarness.h"
#include "ui/Interface.h"

namespace {

using ProjectApp::Interface;
using Quillon::BigInteger;
using TestSupport::AdsPlatform;

constexpr std::int64_t kStart = 1'700'000'000; // the harness clock's Unix seconds

// A saved game left `away` seconds ago: lane 0 at its first steps earns 6 coins a minute.
std::function<void(Engine::KeyValueStore&)> LeftAgo(std::int64_t away, int level,
                                                    std::function<void(Engine::KeyValueStore&)> more = {}) {
    // Captures by value, because the returned function runs after LeftAgo has ended. The optional
    // `more` runs last, so it can overwrite the two keys set here.
    return [=](Engine::KeyValueStore& store) {
        store.SetString("LastSessionTime", std::to_string(kStart - away));
        store.SetInt("CurrentLevel", level);
        if (more) more(store);
    };
}

class OfflineTest : public ::testing::Test {
protected:
    // Optional, so that one test can start several games in turn. Declared before `ads`, which is
    // built on this harness's runtime and so is destroyed first.
    std::optional<GameTest::GameHarness> h;
    std::optional<AdsPlatform> ads;

    // `late` seconds past the harness clock's start when the scene first runs.
    void Start(const std::function<void(Engine::KeyValueStore&)>& prepare, bool fresh = true,
               std::int64_t late = 0) {
        // The ad platform goes before the harness it was built on, and the new pair is built in
        // the opposite order.
        ads.reset();
        h.reset();
        AdsPlatform::ResetAds();
        // The running test's name identifies the harness. With `fresh` false, a second Start in
        // the same test finds what the first one saved.
        h.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name(), fresh, prepare);
        ads.emplace(h->Rt(), h->root / "data");
        // The clock moves before the first frames, so the scene already sees the later time when
        // it works out the income.
        h->clock.AdvanceSeconds(static_cast<double>(late));
        h->Seconds(0.1f);
    }
    void TearDown() override {
        ads.reset();
        h.reset();
    }
    // The reference belongs to the current harness and dangles after the next Start, so fetch it
    // anew instead of keeping it.
    Interface& Hud() { return *h->parts.hud; }
    bool WindowOpen() { return Hud().OfflineEarning->ActiveSelf(); }
};

TEST_F(OfflineTest, IncomeOfTheTimeAwayIsCappedAtADayAndAtTheLevelsProgress) {
    struct Case {
        const char* name;
        std::int64_t away;
        int level;
        std::int64_t income; // 0: no window
    };
    // At 6 coins a minute, 600 s is 10 minutes and pays 60. Three days are cut to 1440 minutes,
    // which is 8640 coins, and 59 s holds no whole minute and pays nothing.
    const Case cases[] = {
        {"ten minutes", 600, 13, 60},
        {"three days: one day is paid", 3 * 86400, 13, 6 * 1440},
        {"three days at level 0: the level's 5", 3 * 86400, 0, 5},
        {"within a minute", 59, 13, 0},
        {"first start", -1, 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative `away` stands for a save without LastSessionTime, so there is no earlier
        // session to count from.
        Start(c.away < 0 ? std::function<void(Engine::KeyValueStore&)>(
                               [](Engine::KeyValueStore& store) { store.SetInt("CurrentLevel", 13); })
                         : LeftAgo(c.away, c.level));
        // The rate is the same in each case, so the differing incomes come from the time and the
        // caps.
        EXPECT_EQ(Hud().GetAllLinesEarning(), BigInteger(6));
        EXPECT_EQ(Hud().offlineEarningCoins, BigInteger(c.income));
        EXPECT_EQ(WindowOpen(), c.income > 0);
        if (c.income == 0) continue;
        h->Seconds(1.1f); // 20 counting steps of 0.05 s
        EXPECT_EQ(Hud().OfflineEarningLabel->Text(), std::to_string(c.income));
        Hud().CloseOfflineIncome();
        EXPECT_EQ(h->Game().Coins, BigInteger(c.income));
        EXPECT_EQ(h->Game().CurrentProgress, BigInteger(0)) << "offline income is no progress";
    }
}

TEST_F(OfflineTest, ABoostRunningAtQuitPaysItsLeftMinutesAtDoubleRateOnce) {
    // The boost has 150 s left when the player leaves; they come back ten minutes later.
    Start([](Engine::KeyValueStore& store) {
        store.SetInt("CurrentLevel", 13);
        store.SetString("EndBoostTime", std::to_string(kStart + 150));
        store.SetInt("CountBoosts", 1);
    });
    // Without a boost running at this point, the checks after the restart would prove nothing.
    ASSERT_TRUE(h->Map().InBoost);
    h->Quit();
    // Keeps the store written at Quit and adds nothing to it. The clock is 600 s on, well past the
    // boost's end at 150 s.
    Start([](Engine::KeyValueStore&) {}, false, 600);
    EXPECT_FALSE(h->Map().InBoost) << "the boost ended while the game was closed";
    // Ten minutes and the boost's two whole left minutes, both at twice lane 0's 6 a minute.
    EXPECT_EQ(Hud().GetAllLinesEarning(), BigInteger(6)) << "the double rate is gone with the window";
    EXPECT_EQ(Hud().offlineEarningCoins, BigInteger(12 * 10 + 12 * 2));
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(Hud().leftBoostTime->Value(), 0) << "cleared once the window is shown";
    EXPECT_EQ(Hud().countBoosts->Value(), 0);
}

TEST_F(OfflineTest, EveryBoughtLaneEarnsByItsOwnUpgrades) {
    struct Case {
        const char* name;
        std::function<void(Engine::KeyValueStore&)> lanes;
        std::int64_t perMinute;
    };
    const Case cases[] = {
        {"lane 0 at its first steps", [](Engine::KeyValueStore&) {}, 6},
        // Lane 2: reward 2 x 100 a skittle, speed 1.5 x 6 throws of 3 skittles a minute = 5400.
        {"and lane 2 upgraded",
         [](Engine::KeyValueStore& store) {
             store.SetInt("Level_2_buyed", 1);
             store.SetInt("Level_2_SpeedUpgrade", 150);
             store.SetInt("Level_2_RewardUpgrade", 101);
             store.SetInt("Level_2_CountUpgrade", 3);
         },
         6 + 5400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(LeftAgo(600, 13, c.lanes));
        EXPECT_EQ(Hud().GetAllLinesEarning(), BigInteger(c.perMinute));
        EXPECT_EQ(Hud().offlineEarningCoins, BigInteger(c.perMinute * 10));
    }
}

TEST_F(OfflineTest, ABoostStillRunningOnReturnAddsTheMinutesAwayAtDoubleRate) {
    // Left ten minutes ago with the boost running; it still runs for an hour.
    Start(LeftAgo(600, 13, [](Engine::KeyValueStore& store) {
        store.SetString("EndBoostTime", std::to_string(kStart + 3600));
        store.SetString("ExitTime", std::to_string(kStart - 600));
        store.SetInt("CountBoosts", 1);
    }));
    ASSERT_TRUE(h->Map().InBoost);
    // 6 a minute doubled by the boost, doubled again by the reward parameter while it runs; ten
    // minutes away and ten extra boost minutes.
    const BigInteger perMinute = Hud().GetAllLinesEarning();
    EXPECT_EQ(perMinute, BigInteger(24));
    EXPECT_EQ(Hud().offlineEarningCoins, perMinute * BigInteger(10 + 10));
}

TEST_F(OfflineTest, TheBoostClockIsOnDiskAtAPauseEvenIfTheGameIsKilledThen) {
    Start([](Engine::KeyValueStore& store) {
        store.SetInt("CurrentLevel", 13);
        store.SetString("EndBoostTime", std::to_string(kStart + 150));
        store.SetInt("CountBoosts", 1);
    });
    ASSERT_TRUE(h->Map().InBoost);
    h->Rt().GetApplication().RaisePause(true);
    // Killed in the background: what is on disk now is all the next start has.
    const std::filesystem::path root = h->root, kept = root.string() + "-killed";
    std::filesystem::remove_all(kept);
    std::filesystem::copy(root, kept, std::filesystem::copy_options::recursive);
    ads.reset();
    h.reset(); // its own quit and save go to the folder that is then thrown away
    std::filesystem::rename(kept, root);
    Start([](Engine::KeyValueStore&) {}, false, 600);
    // Ten minutes and the boost's two whole left minutes, both at twice lane 0's 6 a minute.
    EXPECT_EQ(Hud().offlineEarningCoins, BigInteger(12 * 10 + 12 * 2));
}

TEST_F(OfflineTest, CollectingPaysOnceWhateverTheVideoDoes) {
    struct Case {
        const char* name;
        bool video, collectWhileRewardWaits;
        std::int64_t paid;
    };
    // The video triples the 60 coins to 180. Once the plain amount has been collected, the reward
    // that follows adds nothing.
    const Case cases[] = {
        {"collect", false, false, 60},
        {"video", true, false, 180},
        {"collect tapped before the video's reward", true, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(LeftAgo(600, 13));
        ASSERT_TRUE(WindowOpen());
        if (c.video) {
            Hud().WatchAdForOfflineIncome();
            h->Seconds(0.05f);
            ASSERT_NE(ads->Showing(), nullptr);
            h->Seconds(AdsPlatform::VideoSeconds + 0.1f);
            if (c.collectWhileRewardWaits) Hud().CloseOfflineIncome();
            // Waits two reward delays, long enough for a second payment to show up in Coins if one
            // were made.
            h->Seconds(Interface::RewardDelay * 2 + 0.1f);
        } else {
            Hud().CloseOfflineIncome();
        }
        EXPECT_EQ(h->Game().Coins, BigInteger(c.paid));
        // The window is given 0.3 s to go inactive after the payment.
        h->Seconds(0.3f);
        EXPECT_FALSE(WindowOpen());
    }
}

TEST_F(OfflineTest, GoingAwayWithTheWindowOpenKeepsItsAmountAndStampsTheSession) {
    Start(LeftAgo(600, 13));
    ASSERT_TRUE(WindowOpen());
    h->Rt().GetApplication().RaisePause(true); // schedules the day's notifications
    h->clock.AdvanceSeconds(30);
    h->Rt().GetApplication().RaisePause(false); // back within a minute: nothing new
    EXPECT_EQ(Hud().offlineEarningCoins, BigInteger(60));
    Hud().CloseOfflineIncome();
    EXPECT_EQ(h->Game().Coins, BigInteger(60));

    // Lets the collected window disappear first, so that an open window in the loop means it was
    // opened again.
    h->Seconds(0.3f);
    // Each pause must stamp the session time. Counting round 1 from the original save would give
    // 600 + 30 + 300 s, or 15 minutes and 90 coins, instead of 30. The window stays uncollected
    // between rounds, so round 2 expects 60.
    for (int round = 1; round <= 2; ++round) {
        h->Rt().GetApplication().RaisePause(true);
        h->clock.AdvanceSeconds(5 * 60);
        h->Rt().GetApplication().RaisePause(false);
        EXPECT_TRUE(WindowOpen());
        // Five minutes since the last pause, added to what the open window still holds.
        EXPECT_EQ(Hud().offlineEarningCoins, BigInteger(30 * round));
    }
}

} // namespace
