/*
 * Ties gpCard1VO rows to the shared model base. Its DescName equals that of gpCard2VOModel, so
 * VOName is what tells the two tables apart.
 */
#pragma once
#include "config/gpCard1VO.h"
#include "framework/config/BaseVOModel.h"

namespace ProjectApp {

class gpCard1VOModel : public Quillon::BaseVOModel<gpCard1VOModel, gpCard1VO> {
public:
    std::string DescName() const override { return "S_实物卡数值表_A.xlsx"; }
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::gpCard1; }
};

} // namespace ProjectApp
