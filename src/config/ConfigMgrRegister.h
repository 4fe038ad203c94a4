#pragma once

namespace ProjectApp {

class ConfigMgrRegister {
public:
    // Registers the game's tables with the configuration manager, in their fixed order.
    static void AutoRegisterConfig();
};

} // namespace ProjectApp
