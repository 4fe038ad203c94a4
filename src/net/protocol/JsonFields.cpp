#include "net/protocol/JsonFields.h"

#include <charconv>
#include <cstdlib>

namespace ProjectApp::Protocol::JsonDetail {

namespace {
const char* TypeWord(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number_float()) return "a fractional number";
    if (j.is_number()) return "an integer";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}
} // namespace

void Fail(std::string_view expected, const Json& got) {
    std::string text = "expected ";
    text += expected;
    text += ", got ";
    text += TypeWord(got);
    throw ProtoReadException(text);
}

void Rethrow(std::string_view key, const ProtoReadException& inner) {
    std::string path(key);
    if (!inner.Path().empty()) path += "." + inner.Path();
    throw ProtoReadException(inner.Reason(), std::move(path));
}

double FloatToNumber(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

} // namespace ProjectApp::Protocol::JsonDetail
