#pragma once
// The gameplay's shared vocabulary; the numbers are part of saved data and tables.
#include <cstdint>

namespace Storage {

enum class SkittleType : std::int32_t {
    Bowling = 0,
    Bottle = 1,
    Melon = 2,
    Bank = 3,
    Burger = 4,
    Dynamite = 5,
    Phone = 6,
    Bear = 7,
    Vine = 8,
    Bulb = 9,
    Barrel = 10,
    Cup = 11,
    Bomb = 12,
};

enum class BallState : std::int32_t { GoToPoint = 0, AtPoint = 1, Throwed = 2, Dead = 3 };

enum class HumanState : std::int32_t { Idle = 0, Throw = 1, Win = 2 };

enum class UpgradeType : std::int32_t { Speed = 0, Reward = 1, Count = 2 };

enum class TutorialHandType : std::int32_t { Swipe = 0, Tap = 1, TapInverse = 2, Scroll = 3 };

enum class TutorialType : std::int32_t { Fullscreen = 0, Hand = 1 };

} // namespace Storage
