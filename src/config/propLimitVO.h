/*
 * Reads one boost-limit row: a threshold on the total used and the daily limit that goes with it.
 */
#pragma once
// A row of "propLimit": from `propCount` boosts used in all, `propLimit` boosts a day.
#include <cstdint>
#include <string>

#include "framework/config/BaseVO.h"
#include "framework/config/ConfigConst.h"

namespace ProjectApp {

// JSON keys of the two columns, spelled as in the table.
struct propLimitVOField : Quillon::BaseVOField {
    static constexpr const char* propCount = "propCount";
    static constexpr const char* propLimit = "propLimit";
};

class propLimitVO : public Quillon::BaseVO {
public:
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::propLimit; }
    // The base class reads its part of the row before the two columns are added.
    void Read(const nlohmann::json& row) override {
        BaseVO::Read(row);
        ReadField(row, propLimitVOField::propCount, propCount);
        ReadField(row, propLimitVOField::propLimit, propLimit);
    }

    // Both stay 0 in a row object that has not been read.
    std::int32_t propCount = 0;
    std::int32_t propLimit = 0;
};

} // namespace ProjectApp
