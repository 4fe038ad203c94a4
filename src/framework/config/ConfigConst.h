#pragma once

namespace Quillon {

// Names of the tables in the configuration document.
struct ConfigConst {
    static constexpr const char* AppCommon = "AppCommon";
    static constexpr const char* gpCard1 = "gpCard1";
    static constexpr const char* gpCard2 = "gpCard2";
    static constexpr const char* GpCardConst = "GpCardConst";
    static constexpr const char* propLimit = "propLimit";
    static constexpr const char* redeemCondition = "redeemCondition";
};

} // namespace Quillon
