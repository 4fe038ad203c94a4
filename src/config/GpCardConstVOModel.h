/*
 * Ties GpCardConstVO rows to the shared model base under the GpCardConst table name, and overrides
 * InitVOStatic so the rows also reach static fields.
 */
#pragma once
#include "config/GpCardConstVO.h"
#include "framework/config/BaseVOModel.h"

namespace ProjectApp {

class GpCardConstVOModel : public Quillon::BaseVOModel<GpCardConstVOModel, GpCardConstVO> {
public:
    std::string DescName() const override { return "S_实物卡常量表_A.xlsx"; }
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::GpCardConst; }
    void InitVOStatic() override;
};

} // namespace ProjectApp
