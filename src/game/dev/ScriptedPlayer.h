#pragma once
// A bot that plays like a patient person: it swipes whenever a ball waits in the hand, collects
// every level-up, buys a lane as soon as it may, and spends the rest on the cheapest upgrades.
#include "numbers/BigInteger.h"

namespace ProjectApp {

class ScriptedPlayer {
public:
    // One round of decisions; call it every fraction of a second of game time.
    void Play();
    int LanesBought() const;
    int levelUps = 0;
    int upgrades = 0;
};

} // namespace ProjectApp
