/*
 * Names the store entries that hold the game's progress and pairs many of them with a default. The
 * strings are the save format itself: once one is changed, values saved under the old key are no
 * longer found and the default is read instead. Keys that belong to a lane or a hint are built
 * from its number.
 */
#pragma once
// The store keys of the game's progress and their defaults on a fresh install.
#include <cstdint>
#include <string>

namespace Tolvix::Saves {

struct StorageKeys {
    static constexpr const char* Coins = "Coins";
    // Defaults for coins and progress are text, unlike the int defaults of the levels below.
    static constexpr const char* CoinsDefault = "0";
    static constexpr const char* CurrentProgress = "CurrentProgress";
    static constexpr const char* CurrentProgressDefault = "0";
    static constexpr const char* CurrentLevel = "CurrentLevel";
    // Levels count from 0; the HUD shows the number plus one, so a fresh install reads 1.
    static constexpr int CurrentLevelDefault = 0;
    static constexpr const char* MaxOpenedLevel = "MaxOpenedLevel";
    static constexpr int MaxOpenedLevelDefault = 6;

    // Lane keys: "Level_{lane}_" followed by the suffix.
    static std::string Lane(int lane, const char* suffix) {
        // Lane(3, SpeedUpgrade) gives "Level_3_SpeedUpgrade".
        return "Level_" + std::to_string(lane) + "_" + suffix;
    }
    static constexpr const char* SpeedUpgrade = "SpeedUpgrade";
    static constexpr int SpeedUpgradeDefault = 100;
    static constexpr const char* RewardUpgrade = "RewardUpgrade";
    static constexpr int RewardUpgradeDefault = 100;
    static constexpr const char* CountUpgrade = "CountUpgrade";
    static constexpr int CountUpgradeDefault = 1;
    // Lowercase here, while the shop item keys end in "_Buyed"; the spelling is part of the stored
    // key.
    static constexpr const char* Buyed = "buyed";
    // Lane 0 is owned from the start.
    static constexpr bool BuyedDefault(int lane) { return lane == 0; }

    static constexpr const char* RateUsLevel = "RateUsLevel";
    static constexpr int RateUsLevelDefault = 1;
    static constexpr const char* NewUser = "NEW_USER_KEY";
    static constexpr const char* LastSideIsLeft = "LastSideIsLeft";
    static constexpr bool LastSideIsLeftDefault = false;
    // Hint 2 gives "Tutorial_2_Views".
    static std::string TutorialViews(int hint) { return "Tutorial_" + std::to_string(hint) + "_Views"; }
    static std::string FullscreenTutorialShowed(int hint) {
        return "FullscreenTutorial_" + std::to_string(hint) + "_Showed";
    }

    // Boost clocks (Unix seconds) and counters.
    static constexpr const char* EndRushTime = "EndRushTime";
    static constexpr const char* EndBoostTime = "EndBoostTime";
    static constexpr const char* EndBombTime = "EndBombTime";
    static constexpr const char* ExitTime = "ExitTime";
    // Zero is the start of 1970, so an end time never set lies in the past.
    static constexpr std::int64_t ClockDefault = 0;
    static constexpr const char* CountBoosts = "CountBoosts";
    static constexpr const char* LeftBoostTime = "LeftBoostTime";
    static constexpr int CounterDefault = 0;
};

} // namespace Tolvix::Saves
