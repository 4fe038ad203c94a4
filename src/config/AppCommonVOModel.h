/*
 * Describes the AppCommon table to the config framework and, through InitVOStatic, refreshes the
 * static constants from it.
 */
#pragma once
#include "config/AppCommonVO.h"
#include "framework/config/BaseVOModel.h"

namespace ProjectApp {

class AppCommonVOModel : public Quillon::BaseVOModel<AppCommonVOModel, AppCommonVO> {
public:
    std::string DescName() const override { return "T_应用通用表_A.xlsx"; }
    std::string FileName() const override { return "Config"; }
    // ConfigMgrRegister registers this model under the same key, so the two must agree.
    std::string VOName() const override { return Quillon::ConfigConst::AppCommon; }
    void InitVOStatic() override;
};

} // namespace ProjectApp
