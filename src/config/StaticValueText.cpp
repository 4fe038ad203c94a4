/*
 * Turns a JSON value into text and text into a number. Table constants take both steps, so 35,
 * 35.0 and "35" all end as the same integer.
 */
#include "config/StaticValueText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace ProjectApp {
namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Accepts a number only when it uses up the whole trimmed text, so "12abc" gives 0, and so does
// "1.5" for an integer. Out-of-range values also give 0.
template <class T> T Parse(const std::string& text) {
    std::string_view s = Trim(text);
    // std::from_chars rejects a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return T{};
    return value;
}

} // namespace

std::string StaticValueText::Of(const nlohmann::json& value) {
    if (value.is_null()) return {}; // an absent value
    if (value.is_string()) return value.get<std::string>();
    // Without this, 35.0 would be dumped as "35.0", which ToInt reads as 0. The 1e15 bound keeps
    // the cast well inside long long.
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
    }
    return value.dump();
}

std::int32_t StaticValueText::ToInt(const std::string& text) {
    return Parse<std::int32_t>(text);
}

float StaticValueText::ToFloat(const std::string& text) {
    // std::from_chars accepts "inf" and "nan" for floats, so these are turned into 0 here.
    float f = Parse<float>(text);
    return std::isfinite(f) ? f : 0.0f;
}

} // namespace ProjectApp
