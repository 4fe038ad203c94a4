#pragma once

namespace ProjectApp {

// The configuration tables the configuration manager loads, registered in table order.
class ConfigMgrRegister {
public:
    static void AutoRegisterConfig();
};

} // namespace ProjectApp
