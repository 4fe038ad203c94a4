#pragma once
// Keeps the account information of InfoModel: merges the login's extra sections and every
// "S2C_info", and the result of an invitation.
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"
#include "net/protocol/AccountProto.h"
#include "net/protocol/LoginProto.h"

namespace ProjectApp {

class InfoModel;
class LoginModel;

class InfoCtrl : public Quillon::BaseCtrl {
public:
    static inline InfoCtrl* Instance = nullptr;

    // Merges the extra sections of a login answer.
    void UpdateInfo(Protocol::S2C_reg_login& loginMsg);
    // No caller in this game; kept for the push-token flow.
    void SendFirebaseTokenToServer();

    InfoModel* model = nullptr;
    LoginModel* loginModel = nullptr;

protected:
    void OnInit() override;
    void OnDispose() override;
    void AddListener() override {}
    void RemoveListener() override {}
    void AddServerListener() override;
    void RemoveServerListener() override;

private:
    void OnInfo(Protocol::BaseS2CJsonProto& msg);
    void OnInvited(Protocol::BaseS2CJsonProto& msg);
    // `rawBasic` is the received basic object as JSON text has it, to test which keys came.
    void Merge(Protocol::S2C_info_data& update, const Protocol::Json* rawBasic, bool fromInfo);

    Quillon::Subscriptions serverListeners;
};

} // namespace ProjectApp
