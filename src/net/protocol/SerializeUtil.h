#pragma once
// The one set of JSON writer settings shared by messages, stored objects and HTTP bodies: compact
// text, null members written as null, dates as "yyyy/MM/dd hh:mm:ss".
#include "net/protocol/JsonFields.h"

#include <chrono>
#include <string>
#include <string_view>

namespace ProjectApp::Protocol {

class SerializeUtil {
public:
    static constexpr const char* DateFormat = "yyyy/MM/dd hh:mm:ss";

    static std::string Serialize(const Json& tree);
    template <class T> static std::string SerializeObject(const T& value) {
        return Serialize(WriteJsonValue(value));
    }

    // Parses JSON text into a tree; malformed text throws ProtoReadException.
    static Json Parse(std::string_view text);
    // Reads JSON text as a record (or any mapped type); unreadable text throws ProtoReadException.
    template <class T> static T DeserializeObject(std::string_view text) {
        T value{};
        ReadJsonText(text, value);
        return value;
    }

    // Dates are civil times without a zone; the hour is written on the 24-hour clock so that a
    // written date reads back as the same moment.
    static std::string FormatDate(std::chrono::sys_seconds time);
    static std::chrono::sys_seconds ParseDate(std::string_view text);
};

} // namespace ProjectApp::Protocol
