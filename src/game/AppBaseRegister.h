#pragma once

namespace ProjectApp {

// The managers, in the order they start, and the module registrations.
class AppBaseRegister {
public:
    static void RegisterManager();
    // Configuration tables, protocol types, models, controllers, in that order.
    static void AutoRegister();
    static void Register() {
        RegisterManager();
        AutoRegister();
    }
};

} // namespace ProjectApp
