#pragma once

namespace ProjectApp {

// The models and controllers of this game. Models come first: controllers look them up by name
// while they initialise.
class ModuleMgrRegister {
public:
    static void AutoRegisterModel();
    static void AutoRegisterCtrl();
    static void AutoRegisterUICtrl() {}
};

} // namespace ProjectApp
