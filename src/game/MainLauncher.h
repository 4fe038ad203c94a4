#pragma once

namespace ProjectApp {

// Where control first enters the game's own code.
class MainLauncher {
public:
    // Registers the entry callback and creates "[Launcher]" with its EngineLauncher, which runs
    // the start-up. Rethrows what stopped the launch.
    static void Main();
    static void InvokeAppMain();
};

} // namespace ProjectApp
