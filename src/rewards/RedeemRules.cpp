/*
 * Works out which country entry of a redemption row applies, what daily limit it gives, and
 * whether two typed email addresses are acceptable. Country resolves the player's country to a
 * listed one or to "all", and both CounterName and DailyLimit go through it, so the count and the
 * limit refer to the same entry. The functions keep no state between calls.
 */
#include "rewards/RedeemRules.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <vector>

#include "config/redeemConditionVO.h"

namespace ProjectApp {

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        // For the last part dot is npos, and substr cuts the oversized length to the end of the
        // text. An empty text gives one empty part.
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// A part that is not a number reads as -1, so it never satisfies a numeric requirement.
long long PartValue(const std::string& part) {
    long long v = -1;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The whole part has to be digits: "3b" stops at the b and gives -1.
    if (ec != std::errc() || end != part.data() + part.size()) return -1;
    return v;
}

// The index also selects the entry in dailyRedeemLimit and redeemVers, so the three lists must
// keep the same order.
int CountryIndex(const redeemConditionVO& row, const std::string& country) {
    const auto& list = row.redeemCountries;
    const auto it = std::find(list.begin(), list.end(), country);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Matches(const std::string& email) {
    // Static, so the pattern is compiled on the first call only.
    static const std::regex pattern(R"(^\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)",
                                    std::regex::ECMAScript | std::regex::icase);
    return std::regex_match(email, pattern);
}

} // namespace

std::string RedeemRules::Country(const redeemConditionVO& row, const std::string& ipCountry) {
    if (!ipCountry.empty() && CountryIndex(row, ipCountry) >= 0) return ipCountry;
    return "all";
}

std::string RedeemRules::CounterName(const redeemConditionVO& row, const std::string& ipCountry) {
    // For row 7, a country not listed gives "redeem_limit_7_all", so such countries share one
    // counter.
    return "redeem_limit_" + std::to_string(row.id) + "_" + Country(row, ipCountry);
}

bool RedeemRules::VersionAtLeast(const std::string& appVersion, const std::string& required) {
    const auto app = Split(appVersion);
    const auto need = Split(required);
    if (app.size() != need.size()) return false;
    for (std::size_t i = 0; i < app.size(); ++i) {
        if (app[i].size() < need[i].size()) return false;
        if (PartValue(app[i]) < PartValue(need[i])) return false;
    }
    return true;
}

std::int32_t RedeemRules::DailyLimit(const redeemConditionVO& row, const std::string& ipCountry,
                                     const std::string& appVersion) {
    // With countries {US, all} and limits {5, 2}, FR resolves to "all", index 1, and gets 2.
    const int i = CountryIndex(row, Country(row, ipCountry));
    // A row that lists neither the country nor "all" is not offered there.
    if (i < 0 || static_cast<std::size_t>(i) >= row.dailyRedeemLimit.size()) return 0;
    const auto index = static_cast<std::size_t>(i);
    // An index beyond the end of redeemVers has no version requirement.
    if (index < row.redeemVers.size() && !VersionAtLeast(appVersion, row.redeemVers[index])) return 0;
    return row.dailyRedeemLimit[index];
}

std::string RedeemRules::CheckEmails(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty()) return EmailBlank;
    // Both must fail for this answer. If just one is malformed the two differ, so the next test
    // reports a mismatch; an empty result therefore means equal, well-formed addresses.
    if (!Matches(first) && !Matches(second)) return EmailNotRight;
    if (first != second) return EmailNotMatch;
    return {};
}

} // namespace ProjectApp
