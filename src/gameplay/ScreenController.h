#pragma once
// Which special screen the game runs on, and the adapters waiting for it. Neither the notched
// phone nor the tablet exists on the desktop, so both tests answer false here.
#include <vector>

namespace ProjectApp {

class ScreenAdapter;

class ScreenController {
public:
    static bool ThisIsXScreen() { return false; }
    static bool ThisIsIPad() { return false; }
    static void Register(ScreenAdapter& adapter);
    static void Unregister(ScreenAdapter& adapter);
    // Applies every registered adapter again (after a screen change).
    static void AdaptAll();

private:
    static std::vector<ScreenAdapter*>& Adapters();
};

} // namespace ProjectApp
