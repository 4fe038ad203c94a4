#include "services/HeartBeatCtrl.h"

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "channel/ChannelMgr.h"
#include "channel/StatisticConst.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/module/ModuleMgr.h"
#include "framework/time/DateTimeMgr.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "net/WSNetDispatcher.h"
#include "net/WSNetMgr.h"
#include "services/LoginModel.h"

namespace ProjectApp {

using namespace Protocol;

void HeartBeatCtrl::OnInit() {
    userModel = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
}

void HeartBeatCtrl::OnDispose() {
    // The timer's callback captures this, so it has to end before the controller does.
    StopTimer();
}

void HeartBeatCtrl::AddListener() {
    auto& ctrl = Quillon::CtrlDispatcher::Instance();
    // A disconnect stops the timer and only a login starts it again, so the relogin message needs
    // the same handler as the first login.
    listeners += ctrl.Subscribe(CtrlMsg::Login_Succeed, Quillon::MakeDelegate<&HeartBeatCtrl::OnLogin>(this));
    listeners +=
        ctrl.Subscribe(CtrlMsg::Login_ReloginSucceed, Quillon::MakeDelegate<&HeartBeatCtrl::OnLogin>(this));
    listeners += Quillon::AppDispatcher::Instance().Subscribe(
        Quillon::AppMsg::WebSocketServer_Disconnect,
        Quillon::MakeDelegate<&HeartBeatCtrl::OnDisconnect>(this));
}

void HeartBeatCtrl::RemoveListener() {
    listeners.Clear();
}

void HeartBeatCtrl::AddServerListener() {
    if (auto* net = Quillon::WSNetDispatcher::Instance())
        serverListeners +=
            net->Subscribe(WSNetMsg::S2C_heartbeat, Quillon::MakeDelegate<&HeartBeatCtrl::OnHeartBeat>(this));
}

void HeartBeatCtrl::RemoveServerListener() {
    serverListeners.Clear();
}

void HeartBeatCtrl::OnLogin(const std::any&) {
    hasServerHeartBeat = true;
    unansweredTicks = 0;
    if (userModel) Quillon::DateTimeMgr::Instance().SetServerCurrTimestamp(userModel->loginData.now);
    StopTimer();
    if (Quillon::Timer* timer = Quillon::TimerUtil::RealTimeTimer())
        heartBeatTimer = timer->AddLoopTimer(float(heartBeatTime), [this](Quillon::TimerInfo&) { OnTick(); });
}

void HeartBeatCtrl::OnTick() {
    // The last beat is still unanswered: no second one.
    if (!hasServerHeartBeat) {
        // With the interval of 6, a beat sent at second 0 is counted at seconds 6 and 12; the
        // count is then 2 and the connection goes.
        if (++unansweredTicks >= MaxUnansweredTicks) {
            unansweredTicks = 0;
            StopTimer();
            Quillon::WSNetMgr::Instance().Drop("heartbeat unanswered");
        }
        return;
    }
    // Cleared even if Send fails, so a socket that cannot send runs into the same limit. The delay
    // is measured only for a beat that was sent.
    hasServerHeartBeat = false;
    if (Quillon::WSNetMgr::Instance().Send(heartBeatMsg))
        ChannelMgr::Instance().StartStatisticTimeEvent(StatisticConst::networkavailable_delay);
}

void HeartBeatCtrl::OnHeartBeat(BaseS2CJsonProto& msg) {
    auto& beat = static_cast<S2C_heartbeat&>(msg);
    // An answer with an error leaves the flag clear and so counts as no answer.
    if (!beat.err.empty()) return;
    hasServerHeartBeat = true;
    unansweredTicks = 0;
    if (beat.data) Quillon::DateTimeMgr::Instance().SetServerCurrTimestamp(beat.data->time);
    ChannelMgr::Instance().EndStatisticTimeEvent(StatisticConst::networkavailable_delay, 60000, false);
}

void HeartBeatCtrl::OnDisconnect(const std::any&) {
    StopTimer();
}

void HeartBeatCtrl::StopTimer() {
    // Can be called again at will: a null handle is skipped, and the reset leaves it null.
    if (heartBeatTimer) heartBeatTimer->Dispose();
    heartBeatTimer.reset();
}

} // namespace ProjectApp
