#pragma once
// The reward-card constants of the "GpCardConst" table, with their built-in defaults.
#include <cstdint>
#include <string>

namespace ProjectApp {

class GpCardConstVOModel;

struct GpCardConstVOStaticKey {
    static constexpr std::int32_t GpCardTableName = 1;
    static constexpr std::int32_t GpCardMaxReward = 2;
    static constexpr std::int32_t gpCard1DailyLimit = 3;
    static constexpr std::int32_t gpCard2DailyLimit = 4;
    static constexpr std::int32_t gpCardMinFinal = 7;
    static constexpr std::int32_t gpCardMaxFinal = 8;
    static constexpr std::int32_t GpCardPopUpgradeCnt = 9;
    static constexpr std::int32_t GpCardPropCd = 10;
};

class GpCardConstVOStatic {
public:
    // Every field from its row, or its default when the table has no such row.
    static void Fill(const GpCardConstVOModel& model);

    static inline std::string GpCardTableName = "gpCard2";
    static inline float GpCardMaxReward = 999.0f;
    static constexpr std::int32_t DefaultDailyLimit = 35; // cards a day without a row
    static inline std::int32_t gpCard1DailyLimit = DefaultDailyLimit;
    static inline std::int32_t gpCard2DailyLimit = DefaultDailyLimit;
    static inline float gpCardMinFinal = 96.5f;
    static inline float gpCardMaxFinal = 98.9f;
    static inline std::int32_t GpCardPopUpgradeCnt = 20;
    static inline float GpCardPropCd = 150.0f;
};

} // namespace ProjectApp
