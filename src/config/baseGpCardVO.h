/*
 * Reads the columns shared by the reward-card tables into one row object. The gpCard1 and gpCard2
 * rows derive from it and change only the table name, so a column added here reaches both.
 */
#pragma once
// A row of a reward-card table: the balance band [gpCardMin, gpCardMax) and the card values drawn
// for it.
#include <string>
#include <vector>

#include "framework/config/BaseVO.h"
#include "framework/config/ConfigConst.h"

namespace ProjectApp {

// JSON keys of the columns; each must match the table's spelling exactly, or Read looks for the
// wrong column.
struct baseGpCardVOField : Quillon::BaseVOField {
    static constexpr const char* gpCardMin = "gpCardMin";
    static constexpr const char* gpCardMax = "gpCardMax";
    static constexpr const char* rewardMin = "rewardMin";
    static constexpr const char* rewardMax = "rewardMax";
    static constexpr const char* rewardAverage = "rewardAverage";
    static constexpr const char* percent = "percent";
    static constexpr const char* confPos = "confPos";
};

class baseGpCardVO : public Quillon::BaseVO {
public:
    std::string FileName() const override { return "Config"; }
    // Derived rows override this with their own table's name.
    std::string VOName() const override { return "baseGpCard"; }
    // The base class reads its own part of the row first. A new column needs a key above, a
    // ReadField call here and a member below.
    void Read(const nlohmann::json& row) override {
        BaseVO::Read(row);
        ReadField(row, baseGpCardVOField::gpCardMin, gpCardMin);
        ReadField(row, baseGpCardVOField::gpCardMax, gpCardMax);
        ReadField(row, baseGpCardVOField::rewardMin, rewardMin);
        ReadField(row, baseGpCardVOField::rewardMax, rewardMax);
        ReadField(row, baseGpCardVOField::rewardAverage, rewardAverage);
        ReadField(row, baseGpCardVOField::percent, percent);
        ReadField(row, baseGpCardVOField::confPos, confPos);
    }

    // The zero initialisers give a row object defined values before Read has run.
    float gpCardMin = 0;
    float gpCardMax = 0;
    float rewardMin = 0;
    float rewardMax = 0;
    float rewardAverage = 0;
    float percent = 0;
    std::vector<float> confPos;
};

} // namespace ProjectApp
