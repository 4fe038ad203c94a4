#pragma once
// The rules of a redemption that need no window: the daily counter's name, the per-country daily
// limit with its minimum app version, and the check of the twice-typed e-mail address.
#include <cstdint>
#include <string>

namespace ProjectApp {

class redeemConditionVO;

struct RedeemRules {
    static constexpr const char* EmailBlank = "EMAIL IS BLANK";
    static constexpr const char* EmailNotRight = "EMAIL NOT RIGHT";
    static constexpr const char* EmailNotMatch = "EMAIL NOT MATCH";

    // `ipCountry` when the row lists it, else "all".
    static std::string Country(const redeemConditionVO& row, const std::string& ipCountry);
    // "redeem_limit_" + row id + "_" + country.
    static std::string CounterName(const redeemConditionVO& row, const std::string& ipCountry);
    // The row's limit for the country; 0 when the app is older than the entry's version, or
    // when the row lists neither the country nor "all".
    static std::int32_t DailyLimit(const redeemConditionVO& row, const std::string& ipCountry,
                                   const std::string& appVersion);
    // Each dotted part on its own: a shorter part or a smaller number fails, as do different
    // part counts.
    static bool VersionAtLeast(const std::string& appVersion, const std::string& required);
    // The toast text of the first failure, or empty when the address may be sent.
    static std::string CheckEmails(const std::string& first, const std::string& second);
};

} // namespace ProjectApp
