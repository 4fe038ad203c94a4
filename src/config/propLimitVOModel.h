/*
 * Ties propLimitVO rows to the shared model base, under the propLimit table name and with the
 * source workbook's name as description.
 */
#pragma once
#include "config/propLimitVO.h"
#include "framework/config/BaseVOModel.h"

namespace ProjectApp {

class propLimitVOModel : public Quillon::BaseVOModel<propLimitVOModel, propLimitVO> {
public:
    std::string DescName() const override { return "D_道具上限表_A.xlsx"; }
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::propLimit; }
};

} // namespace ProjectApp
