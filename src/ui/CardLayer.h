#pragma once
// What the HUD asks of the card layer, which sits above it: the card layer fills these in (the
// controller when one is made, the card HUD from its Awake to its OnDestroy), so the HUD names no
// card class. Empty means no card layer: nothing to ask.
#include <functional>
#include <string>

namespace ProjectApp {

struct CardLayer {
    // The account's game has started (the card controller heard the game start).
    static inline std::function<bool()> GameStarted;
    // The account's invite code, empty while it has none.
    static inline std::function<std::string()> InviteCode;
    // Opens the card window when a card is due (`force`: whatever the count says).
    static inline std::function<void(bool force)> OpenRewardWindow;

    static bool Started() { return GameStarted && GameStarted(); }
};

} // namespace ProjectApp
