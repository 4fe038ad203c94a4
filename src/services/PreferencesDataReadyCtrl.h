#pragma once
// Notices a new server day when the preferences arrive and announces it once the game started.
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"

#include <any>
#include <cstdint>
#include <vector>

namespace ProjectApp {

class LoginModel;

class PreferencesDataReadyCtrl : public Quillon::BaseCtrl {
public:
    LoginModel* userModel = nullptr;
    std::vector<std::uint32_t> msgList;

protected:
    void OnInit() override;
    void OnDispose() override {}
    void AddListener() override;
    void RemoveListener() override;
    void AddServerListener() override {}
    void RemoveServerListener() override {}

private:
    void OnPreferencesInited(const std::any& param);
    void OnGameStart(const std::any& param);

    Quillon::Subscriptions listeners;
};

} // namespace ProjectApp
