/*
 * Registers six table models with the config manager, pairing each singleton with its ConfigConst
 * key.
 */
#include "config/ConfigMgrRegister.h"

#include "config/AppCommonVOModel.h"
#include "config/GpCardConstVOModel.h"
#include "config/gpCard1VOModel.h"
#include "config/gpCard2VOModel.h"
#include "config/propLimitVOModel.h"
#include "config/redeemConditionVOModel.h"
#include "framework/config/ConfigMgr.h"

namespace ProjectApp {

// Keys and models are paired by hand, so a new table needs its own line here, with the key that
// belongs to its model.
void ConfigMgrRegister::AutoRegisterConfig() {
    using Quillon::ConfigConst;
    auto& mgr = Quillon::ConfigMgr::Instance();
    // AppCommonVOModel::VOName returns this same key.
    mgr.AddConfigVOModel(ConfigConst::AppCommon, AppCommonVOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::gpCard1, gpCard1VOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::gpCard2, gpCard2VOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::GpCardConst, GpCardConstVOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::propLimit, propLimitVOModel::Instance());
    mgr.AddConfigVOModel(ConfigConst::redeemCondition, redeemConditionVOModel::Instance());
}

} // namespace ProjectApp
