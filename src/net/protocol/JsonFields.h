#pragma once
// Mapping between message records and JSON trees. A record lists its fields once with
// PINVALE_JSON_FIELDS; writing emits every field (absent values as null) and reading takes only the
// keys present, so a missing key keeps the constructor's default and an unknown key is ignored.
//
// Nullable values are std::optional (strings, records, lists and maps, as the server may send null
// for any of them); numbers and flags are plain values and must arrive with their JSON type.
#include "net/protocol/ProtoReadException.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ProjectApp::Protocol {

using Json = nlohmann::json;

template <class T>
concept JsonRecord = requires(T& t, const T& ct, Json& j, const Json& cj) {
    ct.WriteJson(j);
    t.ReadJson(cj);
};

template <class T> struct JsonCodec;

namespace JsonDetail {
[[noreturn]] void Fail(std::string_view expected, const Json& got);
// Single-precision values are written by their shortest decimal form (0.1f as 0.1, not as the
// double nearest to it), which is what a reader on the other side expects to see.
double FloatToNumber(float value);
template <class I> I ReadInteger(const Json& j) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) Fail("an integer in range", j);
            return static_cast<I>(u);
        }
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
            Fail("an integer in range", j);
        return static_cast<I>(v);
    }
    if (j.is_number_float()) {
        // A whole number written with a fraction part ("3.0") is still that integer.
        const double d = j.get<double>();
        if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d <= static_cast<double>(std::numeric_limits<I>::max()))
            return static_cast<I>(d);
    }
    Fail("an integer", j);
}
} // namespace JsonDetail

template <> struct JsonCodec<bool> {
    static void Write(Json& j, bool v) { j = v; }
    static void Read(const Json& j, bool& v) {
        if (!j.is_boolean()) JsonDetail::Fail("true or false", j);
        v = j.get<bool>();
    }
};

template <> struct JsonCodec<std::int32_t> {
    static void Write(Json& j, std::int32_t v) { j = v; }
    static void Read(const Json& j, std::int32_t& v) { v = JsonDetail::ReadInteger<std::int32_t>(j); }
};

template <> struct JsonCodec<std::int64_t> {
    static void Write(Json& j, std::int64_t v) { j = v; }
    static void Read(const Json& j, std::int64_t& v) { v = JsonDetail::ReadInteger<std::int64_t>(j); }
};

template <> struct JsonCodec<float> {
    static void Write(Json& j, float v) { j = JsonDetail::FloatToNumber(v); }
    static void Read(const Json& j, float& v) {
        if (!j.is_number()) JsonDetail::Fail("a number", j);
        v = static_cast<float>(j.get<double>());
    }
};

template <> struct JsonCodec<double> {
    static void Write(Json& j, double v) { j = v; }
    static void Read(const Json& j, double& v) {
        if (!j.is_number()) JsonDetail::Fail("a number", j);
        v = j.get<double>();
    }
};

template <> struct JsonCodec<std::string> {
    static void Write(Json& j, const std::string& v) { j = v; }
    static void Read(const Json& j, std::string& v) {
        if (!j.is_string()) JsonDetail::Fail("a string", j);
        v = j.get_ref<const std::string&>();
    }
};

// "any": kept as the tree it arrived as.
template <> struct JsonCodec<Json> {
    static void Write(Json& j, const Json& v) { j = v; }
    static void Read(const Json& j, Json& v) { v = j; }
};

template <class T> struct JsonCodec<std::optional<T>> {
    static void Write(Json& j, const std::optional<T>& v) {
        if (v)
            JsonCodec<T>::Write(j, *v);
        else
            j = nullptr;
    }
    static void Read(const Json& j, std::optional<T>& v) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        JsonCodec<T>::Read(j, v.emplace());
    }
};

// A null element of a list or map reads as the element type's default.
template <class T> struct JsonCodec<std::vector<T>> {
    static void Write(Json& j, const std::vector<T>& v) {
        j = Json::array();
        auto& arr = j.get_ref<Json::array_t&>();
        arr.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            JsonCodec<T>::Write(arr[i], v[i]);
    }
    static void Read(const Json& j, std::vector<T>& v);
};

template <class T> struct JsonCodec<std::map<std::string, T>> {
    static void Write(Json& j, const std::map<std::string, T>& v) {
        j = Json::object();
        for (const auto& [key, value] : v)
            JsonCodec<T>::Write(j[key], value);
    }
    static void Read(const Json& j, std::map<std::string, T>& v);
};

template <JsonRecord T> struct JsonCodec<T> {
    static void Write(Json& j, const T& v) { v.WriteJson(j); }
    static void Read(const Json& j, T& v) {
        if (!j.is_object()) JsonDetail::Fail("an object", j);
        v.ReadJson(j);
    }
};

namespace JsonDetail {
// Prefixes the failing member's key, so the error names the path ("data.basic.credit: ...").
[[noreturn]] void Rethrow(std::string_view key, const ProtoReadException& inner);

template <class T> void ReadElement(const Json& j, T& v) {
    if (j.is_null())
        v = T{};
    else
        JsonCodec<T>::Read(j, v);
}
} // namespace JsonDetail

template <class T> void WriteMember(Json& obj, const char* key, const T& v) {
    JsonCodec<T>::Write(obj[key], v);
}

template <class T> void ReadMember(const Json& obj, const char* key, T& v) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    try {
        JsonCodec<T>::Read(*it, v);
    } catch (const ProtoReadException& e) {
        JsonDetail::Rethrow(key, e);
    }
}

template <class T> void JsonCodec<std::vector<T>>::Read(const Json& j, std::vector<T>& v) {
    if (!j.is_array()) JsonDetail::Fail("a list", j);
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        try {
            JsonDetail::ReadElement(j[i], v[i]);
        } catch (const ProtoReadException& e) {
            JsonDetail::Rethrow(std::to_string(i), e);
        }
    }
}

template <class T>
void JsonCodec<std::map<std::string, T>>::Read(const Json& j, std::map<std::string, T>& v) {
    if (!j.is_object()) JsonDetail::Fail("an object", j);
    v.clear();
    for (const auto& [key, value] : j.items()) {
        try {
            JsonDetail::ReadElement(value, v[key]);
        } catch (const ProtoReadException& e) {
            JsonDetail::Rethrow(key, e);
        }
    }
}

// Reads a whole value, e.g. a record from a parsed document.
template <class T> void ReadJsonValue(const Json& j, T& v) {
    JsonCodec<T>::Read(j, v);
}
template <class T> Json WriteJsonValue(const T& v) {
    Json j;
    JsonCodec<T>::Write(j, v);
    return j;
}

} // namespace ProjectApp::Protocol

#define PINVALE_JSON_WRITE_MEMBER(field) ::ProjectApp::Protocol::WriteMember(j, #field, field);
#define PINVALE_JSON_READ_MEMBER(field) ::ProjectApp::Protocol::ReadMember(j, #field, field);

// Declares the record's JSON form; the field names are the keys.
#define PINVALE_JSON_FIELDS(...)                                                                             \
    void WriteJson(::ProjectApp::Protocol::Json& j) const {                                                  \
        j = ::ProjectApp::Protocol::Json::object();                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PINVALE_JSON_WRITE_MEMBER, __VA_ARGS__))                    \
    }                                                                                                        \
    void ReadJson(const ::ProjectApp::Protocol::Json& j) {                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PINVALE_JSON_READ_MEMBER, __VA_ARGS__))                     \
    }

// A record without fields: written as {}, any object reads.
#define PINVALE_JSON_NO_FIELDS                                                                               \
    void WriteJson(::ProjectApp::Protocol::Json& j) const {                                                  \
        j = ::ProjectApp::Protocol::Json::object();                                                          \
    }                                                                                                        \
    void ReadJson(const ::ProjectApp::Protocol::Json&) {}
