/*
 * Creates the game's models and controllers and files them in ModuleMgr under their name
 * constants. AppBaseRegister::AutoRegister calls the model half and then the controller half,
 * after the configuration tables and protocol types and before GlobalMgr starts up.
 */
#include "game/ModuleMgrRegister.h"

#include "appmsg/CtrlConst.h"
#include "appmsg/ModelConst.h"
#include "framework/module/ModuleMgr.h"
#include "rewards/GpCardCtrl.h"
#include "services/HeartBeatCtrl.h"
#include "services/InfoCtrl.h"
#include "services/InfoModel.h"
#include "services/LoginCtrl.h"
#include "services/LoginModel.h"
#include "services/MmStatisticCtrl.h"
#include "services/PreferencesDataReadyCtrl.h"
#include "services/StatisticCtrl.h"
#include "services/UserSessionCtrl.h"

namespace ProjectApp {

using Quillon::BaseCtrl;
using Quillon::BaseModel;
using Quillon::ModuleMgr;

// In this order, each added as its service brings it:
//   models      InfoModel, LoginModel
//   controllers GpCardCtrl, MmStatisticCtrl, PreferencesDataReadyCtrl, HeartBeatCtrl, InfoCtrl,
//               LoginCtrl, StatisticCtrl, UserSessionCtrl
void ModuleMgrRegister::AutoRegisterModel() {
    // The name constant and the created type are paired by hand, and lookups go by the name. A new
    // model needs both, and it belongs here rather than among the controllers so that it exists
    // when they look for it.
    ModuleMgr& modules = ModuleMgr::Instance();
    modules.AddModel(ModelConst::InfoModel, BaseModel::Create<InfoModel>());
    modules.AddModel(ModelConst::LoginModel, BaseModel::Create<LoginModel>());
}

// Relies on AutoRegisterModel having run. ProjectApplication uses LoginCtrl right after start-up,
// so that entry must be registered by then.
void ModuleMgrRegister::AutoRegisterCtrl() {
    ModuleMgr& modules = ModuleMgr::Instance();
    modules.AddCtrl(CtrlConst::GpCardCtrl, BaseCtrl::Create<GpCardCtrl>());
    modules.AddCtrl(CtrlConst::MmStatisticCtrl, BaseCtrl::Create<MmStatisticCtrl>());
    modules.AddCtrl(CtrlConst::PreferencesDataReadyCtrl, BaseCtrl::Create<PreferencesDataReadyCtrl>());
    modules.AddCtrl(CtrlConst::HeartBeatCtrl, BaseCtrl::Create<HeartBeatCtrl>());
    modules.AddCtrl(CtrlConst::InfoCtrl, BaseCtrl::Create<InfoCtrl>());
    modules.AddCtrl(CtrlConst::LoginCtrl, BaseCtrl::Create<LoginCtrl>());
    modules.AddCtrl(CtrlConst::StatisticCtrl, BaseCtrl::Create<StatisticCtrl>());
    modules.AddCtrl(CtrlConst::UserSessionCtrl, BaseCtrl::Create<UserSessionCtrl>());
}

} // namespace ProjectApp
