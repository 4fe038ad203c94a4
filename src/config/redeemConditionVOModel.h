/*
 * Ties redeemConditionVO rows to the shared model base, under the redeemCondition table name and
 * with the source workbook's name as description.
 */
#pragma once
#include "config/redeemConditionVO.h"
#include "framework/config/BaseVOModel.h"

namespace ProjectApp {

class redeemConditionVOModel : public Quillon::BaseVOModel<redeemConditionVOModel, redeemConditionVO> {
public:
    std::string DescName() const override { return "D_兑换条件表_A.xlsx"; }
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::redeemCondition; }
};

} // namespace ProjectApp
