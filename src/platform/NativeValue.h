#pragma once
// The boxed values that cross the native boundary: call arguments in order, and the one result.
// An empty value is the void result, or a getter that answered null.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

using NativeValue = std::variant<std::monostate, bool, std::int32_t, double, std::string>;
using NativeArgs = std::vector<NativeValue>;

} // namespace Platform
