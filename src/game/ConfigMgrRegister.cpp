/*
 * Registers the model of each configuration table with ConfigMgr under its ConfigConst key, after
 * setting the default legal links. It runs during AppBaseRegister::AutoRegister, before the
 * managers are started; ProjectApplication asks for the tables to be parsed later, once the
 * preferences are ready.
 */
#include "game/ConfigMgrRegister.h"

#include "config/AppCommonVOModel.h"
#include "config/AppCommonVOStatic.h"
#include "config/GpCardConstVOModel.h"
#include "config/gpCard1VOModel.h"
#include "config/gpCard2VOModel.h"
#include "config/propLimitVOModel.h"
#include "config/redeemConditionVOModel.h"
#include "framework/config/ConfigConst.h"
#include "framework/config/ConfigMgr.h"
#include "game/AppProjectInfo.h"

namespace ProjectApp {

// The links are read only when SettingsPath was set explicitly. With an empty path they stay as
// they are, and the packaged settings.toml is not consulted here.
void ConfigMgrRegister::AutoRegisterConfig() {
    using Quillon::ConfigConst;
    // The legal links' defaults are deployment settings, read with the rest of them.
    if (!AppProjectInfo::SettingsPath.empty())
        AppCommonVOStatic::SetDefaultLinks(AppCommonVOStatic::ReadLinks(AppProjectInfo::SettingsPath));
    auto& mgr = Quillon::ConfigMgr::Instance();
    mgr.AddConfigVOModel(ConfigConst::AppCommon, AppCommonVOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::gpCard1, gpCard1VOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::gpCard2, gpCard2VOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::GpCardConst, GpCardConstVOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::propLimit, propLimitVOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::redeemCondition, redeemConditionVOModel::Instance());
}

} // namespace ProjectApp
