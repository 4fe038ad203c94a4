#pragma once
// A bot that plays like a patient person: it swipes whenever a ball waits in the hand, collects
// every level-up, buys a lane as soon as it may, and spends the rest on the cheapest upgrades.
// With `cash` it also takes the reward cards as a player does (the pickup, the card window's
// Collect with its video, "Later" on the rate-us prompt), picks the rush and bomb offers, and cashes out the
// first amount whose conditions are met, with an address of its own.
#include <string>

#include "numbers/BigInteger.h"

namespace ProjectApp {

class ScriptedPlayer {
public:
    static constexpr double CashOutEvery = 60; // game seconds between looks at the cash-out

    // One round of decisions; call it every fraction of a second of game time.
    void Play();
    int LanesBought() const;
    int levelUps = 0;
    int upgrades = 0;
    bool cash = false;
    std::string email = "bot@example.com";
    int cardTaps = 0;
    int redemptionsAsked = 0;
    int offerTaps = 0;

private:
    enum class CashOut { Idle, Panel, Window, Address };
    void Cards();
    void Redeem(double now);
    CashOut cashOut = CashOut::Idle;
    double cashOutAt = 0;
    double collectTappedAt = -1;
};

} // namespace ProjectApp
