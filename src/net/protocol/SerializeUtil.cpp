/*
 * Converts JSON trees and dates to and from text, and turns unreadable input into
 * ProtoReadException so that callers have one failure type to handle. Dates use a fixed layout of
 * 19 characters for four-digit years, and the parser checks the whole layout before it takes out
 * any number.
 */
#include "net/protocol/SerializeUtil.h"

#include <charconv>
#include <cstdio>

namespace ProjectApp::Protocol {

std::string SerializeUtil::Serialize(const Json& tree) {
    // Text that arrived with broken UTF-8 is written with replacement characters, not refused.
    return tree.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json SerializeUtil::Parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw ProtoReadException(e.what());
    }
}

std::string SerializeUtil::FormatDate(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    // floor, not truncation, keeps the time of day non-negative before 1970: one second before the
    // epoch gives 1969/12/31 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss hms{time - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02u/%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::chrono::sys_seconds SerializeUtil::ParseDate(std::string_view text) {
    using namespace std::chrono;
    // Fixed layout: 4 digits, '/', 2, '/', 2, ' ', 2, ':', 2, ':', 2.
    static constexpr std::string_view layout = "dddd/dd/dd dd:dd:dd";
    if (text.size() != layout.size()) throw ProtoReadException("date is not in the form yyyy/MM/dd hh:mm:ss");
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in the layout demands a digit; any other character must match exactly, so
        // "2024-03-05 14:07:09" fails at index 4.
        if (layout[i] == 'd' ? !digit : text[i] != layout[i])
            throw ProtoReadException("date is not in the form yyyy/MM/dd hh:mm:ss");
    }
    // The from_chars result needs no check, because the loop above has proved that these positions
    // hold digits.
    const auto num = [&](std::size_t pos, std::size_t len) {
        int v = 0;
        std::from_chars(text.data() + pos, text.data() + pos + len, v);
        return v;
    };
    const year_month_day ymd{year{num(0, 4)}, month{static_cast<unsigned>(num(5, 2))},
                             day{static_cast<unsigned>(num(8, 2))}};
    const int h = num(11, 2), m = num(14, 2), s = num(17, 2);
    // ok() knows the month lengths and leap years, so 2023/02/29 is refused; so is a leap second
    // written as 60.
    if (!ymd.ok() || h > 23 || m > 59 || s > 59) throw ProtoReadException("date out of range");
    return sys_days{ymd} + hours{h} + minutes{m} + seconds{s};
}

} // namespace ProjectApp::Protocol
