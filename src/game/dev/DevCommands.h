#pragma once
// The developer commands shared by the debug window and scripts. Each throws
// std::invalid_argument naming what is wrong (an unknown lane, a bad number).
#include <string>

#include "gameplay/StorageEnums.h"
#include "numbers/BigInteger.h"

namespace ProjectApp {

class DevCommands {
public:
    static void AddCoins(const Quillon::BigInteger& coins);
    static void AddLevels(int levels);
    // Buys every locked lane as it stands now (each purchase adds one lane on top, as usual).
    static void UnlockLanes();
    static void Upgrade(int lane, Storage::UpgradeType type);
    static void Buy(int lane);
    static void Swipe(int lane, float force);
    // Opens and collects the level-up at once, with no ad, when the bar is full; false when it is not.
    static bool LevelUp();
    // Empties the store; nothing of this run is saved afterwards. The game must start again.
    static void ClearData();
    static void Language(const std::string& code);
    // One JSON line: coins, level, progress and its need, the balance multiplier and the lanes.
    static std::string State();
};

} // namespace ProjectApp
