/*
 * Keeps the controllers' registration names together as compile-time string constants. Code that
 * shares a constant can't misspell the name unnoticed: a wrong identifier fails to compile, where
 * a wrong literal would not.
 */
#pragma once

namespace ProjectApp {

// Registration names; each equals its class name.
struct CtrlConst {
    static constexpr const char* GpCardCtrl = "GpCardCtrl";
    static constexpr const char* MmStatisticCtrl = "MmStatisticCtrl";
    static constexpr const char* PreferencesDataReadyCtrl = "PreferencesDataReadyCtrl";
    static constexpr const char* HeartBeatCtrl = "HeartBeatCtrl";
    static constexpr const char* InfoCtrl = "InfoCtrl";
    static constexpr const char* LoginCtrl = "LoginCtrl";
    static constexpr const char* StatisticCtrl = "StatisticCtrl";
    static constexpr const char* UserSessionCtrl = "UserSessionCtrl";
};

} // namespace ProjectApp
