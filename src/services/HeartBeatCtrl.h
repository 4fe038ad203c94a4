#pragma once
// Beats while logged in, one heartbeat outstanding at most, and takes the server's clock from
// the answers. A beat that stays unanswered means the connection is dead, however open it looks:
// it is dropped, so that the login reconnects.
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"
#include "framework/timer/TimerInfo.h"
#include "net/protocol/LoginProto.h"

#include <any>

namespace ProjectApp {

class LoginModel;

class HeartBeatCtrl : public Quillon::BaseCtrl {
public:
    void SetHeartBeatTime(int seconds) { heartBeatTime = seconds; }

    LoginModel* userModel = nullptr;
    int heartBeatTime = 6;
    bool hasServerHeartBeat = true;
    // Ticks in a row that found the last beat unanswered; at MaxUnansweredTicks the connection is
    // given up (two intervals without an answer).
    static constexpr int MaxUnansweredTicks = 2;
    int unansweredTicks = 0;
    Protocol::C2S_heartbeat heartBeatMsg;
    Quillon::TimerInfoPtr heartBeatTimer;

protected:
    void OnInit() override;
    void OnDispose() override;
    void AddListener() override;
    void RemoveListener() override;
    void AddServerListener() override;
    void RemoveServerListener() override;

private:
    void OnLogin(const std::any& param);
    void OnDisconnect(const std::any& param);
    void OnHeartBeat(Protocol::BaseS2CJsonProto& msg);
    void OnTick();
    void StopTimer();

    Quillon::Subscriptions listeners;
    Quillon::Subscriptions serverListeners;
};

} // namespace ProjectApp
