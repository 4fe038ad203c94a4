/*
 * Checks how saved values travel between memory, the key-value store and the disk, and how the
 * settings, shop and away-time logic build on them. Each storage case gets a real data folder and
 * a fake clock; Relaunch swaps the runtime over the same folder, so a value found afterwards must
 * have been flushed. Some variables write on assignment, while others register a save that runs
 * only when OnAppQuit is invoked. The quit list, shop callbacks and mute flag are static and
 * outlive a runtime, so the fixture or the test resets them.
 */
#include "framework/storage/PrefsUtil.h"
#include "storage/CustomValueType.h"
#include "storage/SBigInt.h"
#include "storage/SavedVariables.h"
#include "storage/Settings.h"
#include "storage/ShopControllerCore.h"
#include "storage/StorageKeys.h"
#include "storage/xTime.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/audio/MusicPlayer.h"
#include "framework/Exceptions.h"
#include "framework/timer/TimerMgr.h"
#include "support/MuteGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

using namespace Tolvix::Saves::Variables;
using Quillon::BigInteger;
using Quillon::PrefsUtil;
using Tolvix::Saves::OnAppQuit;
using Tolvix::Saves::StorageKeys;

namespace {

// Sample for the JSON round trip; the optional note is there to show how an absent value is
// written.
struct Record {
    int id = 0;
    std::string name;
    std::optional<std::string> note;
    PINVALE_JSON_FIELDS(id, name, note)
};

class StorageTest : public testing::Test {
protected:
    StorageTest() {
        root_ = TestSupport::MakeTempDir("pinvale-storage");
        Engine::EngineLog::SetStderrMinimum(std::nullopt);
        token_ = Engine::EngineLog::Subscribe(
            [this](Engine::LogLevel, const std::string& text, const std::string&) {
                std::lock_guard lock(mutex_);
                lines_.push_back(text);
            });
        // The quit list is static: a save left by an earlier test would otherwise run against this
        // test's store.
        OnAppQuit::Clear();
        Start();
    }
    ~StorageTest() override {
        runtime_.reset();
        OnAppQuit::Clear();
        Engine::EngineLog::Unsubscribe(token_);
        Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
        std::filesystem::remove_all(root_);
    }
    void Start() {
        // The old runtime is destroyed before the new one is built. Assigning the new one directly
        // would construct it while the old still existed.
        runtime_.reset();
        runtime_ = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{root_ / "data", root_ / "assets", &clock_});
    }
    // A new process over the same data folder: only what was flushed survives.
    void Relaunch() {
        // Drops pending quit saves without running them, as if the process had been killed. A test
        // that wants them written calls OnAppQuit::Invoke first.
        OnAppQuit::Clear();
        runtime_.reset();
        Start();
    }
    bool Logged(const std::string& text) {
        std::lock_guard lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
    }
    Engine::KeyValueStore& Store() { return runtime_->Store(); }

    std::filesystem::path root_;
    // Start hands the runtime this clock's address, so the clock must outlive the runtime; it is
    // declared before it and thus destroyed after it.
    Engine::FakeClock clock_{1'700'000'000'000, 0};
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::EngineLog::Token token_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace

TEST_F(StorageTest, FreshInstallDefaults) {
    SBigInt coins(StorageKeys::Coins, StorageKeys::CoinsDefault);
    SBigInt progress(StorageKeys::CurrentProgress, StorageKeys::CurrentProgressDefault);
    EXPECT_EQ(coins.Value(), BigInteger(0));
    EXPECT_EQ(progress.Value(), BigInteger(0));
    EXPECT_EQ(sint(StorageKeys::CurrentLevel, StorageKeys::CurrentLevelDefault).Value(), 0);
    EXPECT_EQ(sint(StorageKeys::MaxOpenedLevel, StorageKeys::MaxOpenedLevelDefault).Value(), 6);
    for (int lane = 0; lane < 3; ++lane) {
        // Only lane 0 is owned at the start, so the default for this key depends on the lane.
        EXPECT_EQ(sbool(StorageKeys::Lane(lane, StorageKeys::Buyed), StorageKeys::BuyedDefault(lane)).Value(),
                  lane == 0);
        EXPECT_EQ(sint(StorageKeys::Lane(lane, StorageKeys::SpeedUpgrade), StorageKeys::SpeedUpgradeDefault)
                      .Value(),
                  100);
        EXPECT_EQ(sint(StorageKeys::Lane(lane, StorageKeys::RewardUpgrade), StorageKeys::RewardUpgradeDefault)
                      .Value(),
                  100);
        EXPECT_EQ(sint(StorageKeys::Lane(lane, StorageKeys::CountUpgrade), StorageKeys::CountUpgradeDefault)
                      .Value(),
                  1);
    }
    EXPECT_EQ(StorageKeys::Lane(12, StorageKeys::Buyed), "Level_12_buyed");
    EXPECT_EQ(slong(StorageKeys::EndBoostTime, StorageKeys::ClockDefault).Value(), 0);
    EXPECT_TRUE(Tolvix::Settings::SoundsOn());
    EXPECT_TRUE(Tolvix::Settings::VibroOn());
}

TEST_F(StorageTest, CachedVariablesSaveAtQuitInOrder) {
    sint level("CurrentLevel", 0);
    slong exitTime("ExitTime", 0);
    sbool side("LastSideIsLeft", false);
    sint neverUsed("Untouched", 5);
    // Construction alone registers a save, so four variables give four entries before any is read
    // or assigned.
    EXPECT_EQ(OnAppQuit::Count(), 4u);

    EXPECT_EQ(level.Value(), 0); // a read alone fills the cache, so it is written back too
    exitTime.SetValue(1'700'000'123);
    side.SetValue(true);
    EXPECT_FALSE(Store().HasKey("ExitTime")); // assignments stay in memory until the save
    {
        // The variable dies at the end of this block, yet 9 is expected in the store later, so its
        // registered save must not depend on the object still being there.
        sint gone("Lost_With_Scene", 1);
        gone.SetValue(9);
    } // its save stays registered and still runs
    // Has to come before Relaunch, which clears the list.
    OnAppQuit::Invoke();
    Relaunch();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Store().GetInt("CurrentLevel", -1), 0);
    EXPECT_EQ(Store().GetString("ExitTime"), "1700000123");
    EXPECT_EQ(Store().GetInt("LastSideIsLeft", -1), 1);
    EXPECT_EQ(Store().GetInt("Lost_With_Scene", -1), 9);
    // Registered, but never read or assigned: its cache stayed empty, so the quit save wrote
    // nothing, not even the default 5.
    EXPECT_FALSE(Store().HasKey("Untouched"));
}

TEST_F(StorageTest, FloatAndStringFlushOnAssignment) {
    sfloat volume("Volume", 0.5f);
    sstring name("Name", "none");
    EXPECT_EQ(volume.Value(), 0.5f);
    EXPECT_EQ(name.Value(), "none");
    volume.SetValue(0.25f);
    name.SetValue("pin");
    // No quit save is invoked and Relaunch discards pending ones, so the values can survive only
    // if assignment itself flushed them. 0.25 has an exact binary form, which makes the plain
    // comparison valid.
    Relaunch();
    EXPECT_EQ(sfloat("Volume", 0.5f).Value(), 0.25f);
    EXPECT_EQ(sstring("Name", "none").Value(), "pin");
}

TEST_F(StorageTest, BigAmountsRoundTripAndBadTextReadsAsTheDefaultWithoutDamage) {
    {
        SBigInt coins("Coins", "0");
        // 10^40 + 7 has 41 digits, far beyond the 19 of a 64-bit integer, so any detour through a
        // native number would show.
        coins.SetValue(BigInteger::Pow(10, 40) + 7);
        coins.Save();
    }
    Relaunch();
    EXPECT_EQ(SBigInt("Coins", "0").Value().ToString(), "10000000000000000000000000000000000000007");

    Store().SetString("Coins", "12x4");
    Store().SetString("ExitTime", "soon");
    Store().Save();
    // The game must start on a damaged save: the amount reads as the default, noted as lost.
    EXPECT_EQ(SBigInt("Coins", "0").Value().ToString(), "0");
    EXPECT_EQ(Store().LostKeys(), std::vector<std::string>{"Coins"});
    // slong is stricter than SBigInt: text that is no number throws, and so does a number above
    // the 64-bit limit of about 9.2e18.
    EXPECT_THROW(slong("ExitTime", 0).Value(), Quillon::FormatException);
    Store().SetString("EndRushTime", "99999999999999999999");
    EXPECT_THROW(slong("EndRushTime", 0).Value(), Quillon::OverflowException);
    // Empty text counts as no value and gives the caller's default, here 5.
    Store().SetString("CurrentProgress", "");
    EXPECT_EQ(SBigInt("CurrentProgress", "5").Value().ToString(), "5");
    Relaunch();
    // The damaged text was saved before it was read, and it is still there: reading gave the
    // default without writing it back.
    EXPECT_EQ(Store().GetString("Coins"), "12x4");
}

// A save edited or damaged into a huge amount starts at once and keeps a sensible one.
TEST_F(StorageTest, AnAmountLongerThanAnyGameReachesIsReadQuicklyAsTheLargestKept) {
    const std::string largest(SBigInt::MaxDigits, '9');
    // The cap applies only beyond MaxDigits: a million sevens become MaxDigits nines, with the
    // sign kept, while exactly MaxDigits eights come back unchanged. The trailing x shows that
    // long text is still judged as a whole, so it reads as the default rather than as the largest
    // amount.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(1'000'000, '7'), largest},
        {"-" + std::string(1'000'000, '7'), "-" + largest},
        {std::string(SBigInt::MaxDigits, '8'), std::string(SBigInt::MaxDigits, '8')},
        {std::string(1'000'000, '7') + "x", "0"},
    };
    for (const auto& [stored, read] : cases) {
        // Names the case by its first 12 characters and its length, so a failure does not print a
        // million digits.
        SCOPED_TRACE(stored.substr(0, 12) + "... of " + std::to_string(stored.size()));
        Store().SetString("Coins", stored);
        EXPECT_EQ(SBigInt("Coins", "0").Value().ToString(), read);
        EXPECT_EQ(Store().GetString("Coins"), stored); // left for the next save
    }
}

TEST_F(StorageTest, AutoSaveRunsOnTheGlobalTimer) {
    SBigInt coins("Coins", "0");
    // Automatic saving needs the global timer, so asking for it before TimerMgr is initialised
    // throws.
    EXPECT_THROW(coins.AutoSave(true, 1.0f), Quillon::InvalidOperationException);
    Quillon::TimerMgr::Instance()->Init();
    coins.AutoSave(true, 1.0f);
    coins.SetValue(BigInteger(42));
    // 15 frames of 0.1 s make 1.5 s: past the 1 s interval with room for rounding, but short of a
    // second one.
    for (int i = 0; i < 15; ++i)
        runtime_->Step(0.1f);
    EXPECT_EQ(Store().GetString("Coins"), "42");
    coins.AutoSave(false, 1.0f);
    // With the timer off, another 1.5 s must leave the stored 42 alone although memory holds 43.
    coins.SetValue(BigInteger(43));
    for (int i = 0; i < 15; ++i)
        runtime_->Step(0.1f);
    EXPECT_EQ(Store().GetString("Coins"), "42");
}

TEST_F(StorageTest, PrefsUtilBoolsAndLogLines) {
    PrefsUtil::WriteBool("Flag", false);
    // PrefsUtil stores false as 2, not 0. sbool has to read that as false too, since both work on
    // the same keys; treating every non-zero value as true would break it.
    EXPECT_EQ(Store().GetInt("Flag"), 2);
    EXPECT_TRUE(Logged("[PrefsUtil WriteBool]Key: Flag\nFalse"));
    EXPECT_FALSE(PrefsUtil::ReadBool("Flag", true));
    EXPECT_TRUE(Logged("[PrefsUtil ReadBool]Key: Flag\nFalse"));
    EXPECT_FALSE(sbool("Flag", true).Value());
    PrefsUtil::WriteBool("Flag", true);
    EXPECT_TRUE(sbool("Flag", false).Value());
    EXPECT_TRUE(PrefsUtil::ReadBool("Absent", true));

    PrefsUtil::WriteInt("Count", 3);
    EXPECT_EQ(PrefsUtil::ReadInt("Count", 0), 3);
    EXPECT_TRUE(Logged("[PrefsUtil WriteInt]Key: Count\n3"));
    EXPECT_TRUE(Logged("[PrefsUtil ReadInt]Key: Count\n3"));
    PrefsUtil::WriteString("Token", "abc");
    EXPECT_EQ(PrefsUtil::ReadString("Token"), "abc");
    // An absent key reads as an empty string, so only HasKey can tell it from a stored empty one.
    EXPECT_EQ(PrefsUtil::ReadString("Nothing"), "");
    EXPECT_TRUE(Logged("[PrefsUtil ReadString]Key: Token\nabc"));
    EXPECT_TRUE(PrefsUtil::HasKey("Token"));
    PrefsUtil::DeleteKey("Token");
    EXPECT_FALSE(PrefsUtil::HasKey("Token"));
}

TEST_F(StorageTest, PrefsUtilObjectsAsJson) {
    PrefsUtil::WriteObject("Account", Record{7, "ann", std::nullopt});
    // Fields keep their declared order, and an empty optional is written as null instead of being
    // left out.
    EXPECT_EQ(Store().GetString("Account"), R"({"id":7,"name":"ann","note":null})");
    EXPECT_TRUE(Logged("[PrefsUtil WriteObject]Key: Account\n{\"id\":7,\"name\":\"ann\",\"note\":null}"));
    auto back = PrefsUtil::ReadObject<Record>("Account");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 7);
    EXPECT_EQ(back->name, "ann");
    // An absent key and a blank value both return no object; only the log line tells which it was.
    EXPECT_FALSE(PrefsUtil::ReadObject<Record>("Missing"));
    EXPECT_TRUE(Logged("[PrefsUtil ReadObject]Key: Missing, Not Has Key"));
    Store().SetString("Blank", "");
    EXPECT_FALSE(PrefsUtil::ReadObject<Record>("Blank"));
    EXPECT_TRUE(Logged("[PrefsUtil ReadObject]Key: Blank, Data Is Null"));
}

TEST_F(StorageTest, AfkCountsWholeUnitsAndNeverGoesNegative) {
    using Tolvix::AFKSessionParam;
    using Tolvix::xTime;
    EXPECT_EQ(xTime::AFK::Load(AFKSessionParam::Seconds), 0); // nothing stored counts as now
    xTime::AFK::Start();
    // Units are cut to whole ones: 59 s is 0 minutes but 59 seconds.
    clock_.AdvanceSeconds(59);
    EXPECT_EQ(xTime::AFK::Load(AFKSessionParam::Minuts), 0);
    EXPECT_EQ(xTime::AFK::Load(AFKSessionParam::Seconds), 59);
    // The total is now 59 + 172800 = 172859 s, which gives 2 whole days. The numeric overload
    // takes the unit's length in seconds: 172859 / 3600 cuts to 48 hours.
    clock_.AdvanceSeconds(2 * 86400);
    EXPECT_EQ(xTime::AFK::Load(AFKSessionParam::Days), 2);
    EXPECT_EQ(xTime::AFK::Load(3600), 48);
    // A start 500 s in the future, as after the device clock is set back, would give -500 and must
    // read as 0.
    Store().SetString(xTime::AFK::Key, std::to_string(clock_.UnixSeconds() + 500));
    EXPECT_EQ(xTime::AFK::Load(AFKSessionParam::Seconds), 0);
}

TEST_F(StorageTest, SettingsSwitchesAndButtons) {
    TestSupport::MuteGuard mute;
    auto& scene = runtime_->GetScene();
    auto& soundOn = scene.CreateObject("SoundOn");
    auto& soundOff = scene.CreateObject("SoundOff");
    auto& vibroOn = scene.CreateObject("VibroOn");
    auto& vibroOff = scene.CreateObject("VibroOff");
    int changes = 0;
    // Shows the button of each pair that matches the stored switch. The callback does not run
    // here, as the final count of 2 comes from the two Change calls alone.
    Tolvix::Settings::Lauch(&soundOn, &soundOff, &vibroOn, &vibroOff, [&] { ++changes; });
    EXPECT_TRUE(soundOn.ActiveSelf());
    EXPECT_FALSE(soundOff.ActiveSelf());
    Tolvix::Settings::Change(Tolvix::SettingsButtonType::Sounds);
    EXPECT_FALSE(Tolvix::Settings::SoundsOn());
    // The switch reaches the store at once as 0, with no quit save needed.
    EXPECT_EQ(Store().GetInt("SoundOn", -1), 0);
    EXPECT_FALSE(soundOn.ActiveSelf());
    EXPECT_TRUE(soundOff.ActiveSelf());
    EXPECT_TRUE(vibroOn.ActiveSelf());
    Tolvix::Settings::Change(Tolvix::SettingsButtonType::Vibro);
    EXPECT_FALSE(vibroOn.ActiveSelf());
    EXPECT_EQ(changes, 2);

    // The sound switch silences all sound at once, and so it stays at the next start.
    EXPECT_TRUE(Engine::MusicPlayer::Muted());
    Relaunch();
    // The mute flag is static and survives Relaunch. Without this line the next check would pass
    // even if ApplySound did nothing.
    Engine::MusicPlayer::SetMuted(false); // a new process starts unmuted
    Tolvix::Settings::ApplySound();
    EXPECT_TRUE(Engine::MusicPlayer::Muted());
    Tolvix::Settings::SetSoundsOn(true);
    EXPECT_FALSE(Engine::MusicPlayer::Muted());
}

TEST_F(StorageTest, ShopItems) {
    using Tolvix::ShopItemCore;
    std::vector<std::pair<int, int>> bought, selected;
    // The callbacks are static and capture local vectors by reference, so they must be cleared
    // before this test returns.
    ShopItemCore::OnItemBuy = [&](int c, int i) { bought.emplace_back(c, i); };
    ShopItemCore::OnItemSelect = [&](int c, int i) { selected.emplace_back(c, i); };
    ShopItemCore first(2, 0, BigInteger(0)), hat(2, 3, BigInteger(50));
    EXPECT_EQ(hat.NameID(), "ShopItem_2_3_Buyed");
    // The item at index 0 with price 0 is owned and selected without any purchase.
    EXPECT_TRUE(first.Buyed());
    EXPECT_TRUE(first.Selected());
    EXPECT_FALSE(hat.Buyed());
    hat.Select(); // not owned: nothing
    EXPECT_TRUE(selected.empty());
    BigInteger money(40);
    // 40 is less than the price of 50: the purchase is refused and the money stays whole.
    hat.Buy(money);
    EXPECT_EQ(money, BigInteger(40));
    money = 70;
    // 70 - 50 leaves 20. Buying also selects the item, which takes the selection from the first
    // one, as both belong to category 2.
    hat.Buy(money);
    EXPECT_EQ(money, BigInteger(20));
    EXPECT_TRUE(hat.Buyed());
    EXPECT_TRUE(hat.Selected());
    EXPECT_FALSE(first.Selected());
    EXPECT_EQ(bought, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{2, 3}}));
    Tolvix::ShopControllerCore shop({first, hat});
    EXPECT_EQ(shop.GetSelectedItem(2), 3);
    // A category with no items answers 0 instead of failing.
    EXPECT_EQ(shop.GetSelectedItem(9), 0);
    // EXPECT checks do not leave the function, so this clean-up is reached even after one of them
    // fails.
    ShopItemCore::OnItemBuy = nullptr;
    ShopItemCore::OnItemSelect = nullptr;
}

TEST(CustomValueType, ComparesAsItsValue) {
    struct MetersTag {};
    using Meters = Tolvix::CustomValueType<MetersTag, int>;
    // a and c are separate objects with equal values, so equality can only come from the value;
    // equal values must also hash alike to work as keys.
    const Meters a(3), b(5), c(3);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= c);
    EXPECT_TRUE(a >= c);
    EXPECT_FALSE(a > c);
    EXPECT_TRUE(a == c);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.Equals(c));
    EXPECT_EQ(a.ToString(), "3");
    EXPECT_EQ(a.GetHashCode(), c.GetHashCode());
}
