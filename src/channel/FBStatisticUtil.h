#pragma once
// The Facebook app events the game sends.
#include <cstdint>
#include <string>

namespace ProjectApp {

enum class FBMoneyType { Coin, Credit };

class FBStatisticUtil {
public:
    static void AchieveLevelEvent(std::int32_t level);
    // The total is summed in single precision, as the events interface keeps it.
    static void SpendCreditsEvent(FBMoneyType type, const std::string& contentId, double total);
    static const char* NameOf(FBMoneyType type);
};

} // namespace ProjectApp
