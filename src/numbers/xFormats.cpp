#include "numbers/xFormats.h"

#include <cstdio>

namespace Tolvix {

std::string xFormats::ToTimeSeconds(int seconds) {
    // Components of a time span: both carry the sign of a negative span.
    const int minutes = (seconds / 60) % 60;
    const int rest = seconds % 60;
    auto twoDigits = [](int v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
        return std::string(buf);
    };
    return twoDigits(minutes) + ":" + twoDigits(rest);
}

} // namespace Tolvix
