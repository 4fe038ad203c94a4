/*
 * Ties gpCard2VO rows to the shared model base. It names the same workbook as gpCard1VOModel and
 * differs from it in VOName.
 */
#pragma once
#include "config/gpCard2VO.h"
#include "framework/config/BaseVOModel.h"

namespace ProjectApp {

class gpCard2VOModel : public Quillon::BaseVOModel<gpCard2VOModel, gpCard2VO> {
public:
    std::string DescName() const override { return "S_实物卡数值表_A.xlsx"; }
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::gpCard2; }
};

} // namespace ProjectApp
