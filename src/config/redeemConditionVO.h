/*
 * Reads one redeemable amount together with the conditions and country limits attached to it. It
 * only carries the data: the conditions are neither checked nor combined here.
 */
#pragma once
// A row of "redeemCondition": one redeemable amount with its conditions and its per-country daily
// limits (the three lists are parallel; the country "all" stands for every other one).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/config/BaseVO.h"
#include "framework/config/ConfigConst.h"

namespace ProjectApp {

// JSON keys of the columns. They match the member names one for one, which makes a missed column
// easy to spot.
struct redeemConditionVOField : Quillon::BaseVOField {
    static constexpr const char* reward = "reward";
    static constexpr const char* activeDays = "activeDays";
    static constexpr const char* level = "level";
    static constexpr const char* usePropTimes = "usePropTimes";
    static constexpr const char* getGpCard = "getGpCard";
    static constexpr const char* openedSceneCount = "openedSceneCount";
    static constexpr const char* dailyRedeemLimit = "dailyRedeemLimit";
    static constexpr const char* redeemCountries = "redeemCountries";
    static constexpr const char* redeemVers = "redeemVers";
};

class redeemConditionVO : public Quillon::BaseVO {
public:
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::redeemCondition; }
    // The base class reads its part first, then each column goes to its own member. A new
    // condition needs a key, a ReadField call and a member.
    void Read(const nlohmann::json& row) override {
        BaseVO::Read(row);
        ReadField(row, redeemConditionVOField::reward, reward);
        ReadField(row, redeemConditionVOField::activeDays, activeDays);
        ReadField(row, redeemConditionVOField::level, level);
        ReadField(row, redeemConditionVOField::usePropTimes, usePropTimes);
        ReadField(row, redeemConditionVOField::getGpCard, getGpCard);
        ReadField(row, redeemConditionVOField::openedSceneCount, openedSceneCount);
        ReadField(row, redeemConditionVOField::dailyRedeemLimit, dailyRedeemLimit);
        ReadField(row, redeemConditionVOField::redeemCountries, redeemCountries);
        ReadField(row, redeemConditionVOField::redeemVers, redeemVers);
    }

    std::int32_t reward = 0;
    std::int32_t activeDays = 0;
    std::int32_t level = 0;
    std::int32_t usePropTimes = 0;
    // A float, unlike the other conditions, so it can hold a fractional amount.
    float getGpCard = 0;
    std::int32_t openedSceneCount = 0;
    // Index i means the same entry in all three lists. Each list is read on its own and no lengths
    // are compared here, so the table must keep them equally long and in the same order.
    std::vector<std::int32_t> dailyRedeemLimit;
    std::vector<std::string> redeemCountries;
    std::vector<std::string> redeemVers;
};

} // namespace ProjectApp
