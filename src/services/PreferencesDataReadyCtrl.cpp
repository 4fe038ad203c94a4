/*
 * Compares the login's day count with the stored one and holds the resulting message back until
 * the game starts. Preferences_Inited has to come before Game_Start for the message to go out with
 * that start; in between it waits in msgList.
 */
#include "services/PreferencesDataReadyCtrl.h"

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/module/ModuleMgr.h"
#include "services/LoginModel.h"
#include "services/PreferencesMgr.h"

namespace ProjectApp {

void PreferencesDataReadyCtrl::OnInit() {
    userModel = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
}

// Registered while the modules start, so it runs before the application answers
// Preferences_Inited with the game start.
void PreferencesDataReadyCtrl::AddListener() {
    auto& ctrl = Quillon::CtrlDispatcher::Instance();
    listeners += ctrl.Subscribe(CtrlMsg::Preferences_Inited,
                                Quillon::MakeDelegate<&PreferencesDataReadyCtrl::OnPreferencesInited>(this));
    listeners += ctrl.Subscribe(CtrlMsg::Game_Start,
                                Quillon::MakeDelegate<&PreferencesDataReadyCtrl::OnGameStart>(this));
}

void PreferencesDataReadyCtrl::RemoveListener() {
    listeners.Clear();
}

void PreferencesDataReadyCtrl::OnPreferencesInited(const std::any&) {
    if (!userModel) return;
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    const std::int32_t loginDays = userModel->loginData.login_days;
    // A smaller number counts as a change too. With 4 stored and 5 from the login, 5 is stored and
    // one message queued; a second arrival with 5 queues nothing.
    if (loginDays != prefs.LastLoginDays()) {
        prefs.LastLoginDays(loginDays);
        msgList.push_back(CtrlMsg::ServerNewDays);
    }
}

void PreferencesDataReadyCtrl::OnGameStart(const std::any&) {
    std::vector<std::uint32_t> due;
    // Emptied before dispatching, so a handler that adds to msgList does not disturb the loop, and
    // a later Game_Start does not repeat these messages.
    due.swap(msgList);
    for (std::uint32_t id : due)
        Quillon::CtrlDispatcher::Instance().Dispatch(id);
}

} // namespace ProjectApp
