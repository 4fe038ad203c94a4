#pragma once
// Lower-case hex of raw bytes: the form the openssl command line takes keys and IVs in.
#include <string>

namespace TestSupport {

inline std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace TestSupport
