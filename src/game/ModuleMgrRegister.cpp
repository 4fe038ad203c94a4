#include "game/ModuleMgrRegister.h"

namespace ProjectApp {

// In this order, each added as its service brings it:
//   models      InfoModel, LoginModel
//   controllers GpCardCtrl, MmStatisticCtrl, PreferencesDataReadyCtrl, HeartBeatCtrl, InfoCtrl,
//               LoginCtrl, StatisticCtrl, UserSessionCtrl
// for example ModuleMgr::Instance().AddModel(ModelConst::InfoModel, BaseModel::Create<InfoModel>()).
void ModuleMgrRegister::AutoRegisterModel() {}
void ModuleMgrRegister::AutoRegisterCtrl() {}

} // namespace ProjectApp
