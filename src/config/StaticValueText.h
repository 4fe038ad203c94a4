#pragma once
// Reading the values of the key/value tables: every value is read through its text form, and a
// text that is not a number of the field's type gives 0.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace ProjectApp {

struct StaticValueText {
    // A text is itself, an absent value is empty, a whole number is written without a fraction,
    // anything else as JSON.
    static std::string Of(const nlohmann::json& value);
    static std::int32_t ToInt(const std::string& text);
    static float ToFloat(const std::string& text);
};

} // namespace ProjectApp
