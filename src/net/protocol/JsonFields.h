#pragma once
// Mapping between message records and JSON. A record lists its fields once with
// PINVALE_JSON_FIELDS. Writing builds an nlohmann tree and emits every field (absent values as
// null). Reading walks a parsed simdjson document, which is several times faster than building a
// tree first, and takes only the keys present: a missing key keeps the constructor's default and
// an unknown key is ignored.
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

namespace simdjson::dom {
class element;
}

namespace ProjectApp::Protocol {

using Json = nlohmann::json;
// A value inside a parsed document; valid only while the reading call that produced it runs.
using JsonIn = simdjson::dom::element;

template <class T>
concept JsonRecord = requires(T& t, const T& ct, Json& j, const JsonIn& in) {
    ct.WriteJson(j);
    t.ReadJson(in);
};

template <class T> struct JsonCodec;

// The document walk lives in one source file, so that the parser's header stays out of every
// file that uses a message.
namespace JsonDetail {
using ReadFn = void (*)(const JsonIn&, void*);
using ReadAtFn = void (*)(const JsonIn&, std::size_t, void*);
using ReadKeyFn = void (*)(std::string_view, const JsonIn&, void*);

[[noreturn]] void Fail(std::string_view expected, const JsonIn& got);
bool IsNull(const JsonIn& j);
void RequireObject(const JsonIn& j);
// Calls `fn` with the member `key` when present; a failure inside names the key in its path.
void WithMember(const JsonIn& obj, const char* key, ReadFn fn, void* target);
// Lists: `resize` with the element count, then `each` per element (null elements skipped, so
// they keep the element type's default).
void ReadArray(const JsonIn& j, void* target, void (*resize)(void*, std::size_t), ReadAtFn each);
// Maps: `each` per member (null values read as the value type's default).
void ReadObject(const JsonIn& j, void* target, ReadKeyFn each);
// Parses `text` and calls `fn` with its root; malformed text throws ProtoReadException.
void WithDocument(std::string_view text, ReadFn fn, void* target);

// Single-precision values are written by their shortest decimal form (0.1f as 0.1, not as the
// double nearest to it), which is what a reader on the other side expects to see.
double FloatToNumber(float value);

void Read(const JsonIn& j, bool& v);
void Read(const JsonIn& j, std::int32_t& v);
void Read(const JsonIn& j, std::int64_t& v);
void Read(const JsonIn& j, float& v);
void Read(const JsonIn& j, double& v);
void Read(const JsonIn& j, std::string& v);
void Read(const JsonIn& j, Json& v);
} // namespace JsonDetail

template <class T>
requires std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
    std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, Json>
struct JsonCodec<T> {
    static void Write(Json& j, const T& v) { j = v; }
    static void Read(const JsonIn& j, T& v) { JsonDetail::Read(j, v); }
};

template <> struct JsonCodec<float> {
    static void Write(Json& j, float v) { j = JsonDetail::FloatToNumber(v); }
    static void Read(const JsonIn& j, float& v) { JsonDetail::Read(j, v); }
};

template <class T> struct JsonCodec<std::optional<T>> {
    static void Write(Json& j, const std::optional<T>& v) {
        if (v)
            JsonCodec<T>::Write(j, *v);
        else
            j = nullptr;
    }
    static void Read(const JsonIn& j, std::optional<T>& v) {
        if (JsonDetail::IsNull(j)) {
            v.reset();
            return;
        }
        JsonCodec<T>::Read(j, v.emplace());
    }
};

template <class T> struct JsonCodec<std::vector<T>> {
    static void Write(Json& j, const std::vector<T>& v) {
        j = Json::array();
        auto& arr = j.get_ref<Json::array_t&>();
        arr.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            JsonCodec<T>::Write(arr[i], v[i]);
    }
    static void Read(const JsonIn& j, std::vector<T>& v) {
        JsonDetail::ReadArray(
            j, &v,
            [](void* t, std::size_t n) {
                auto& vec = *static_cast<std::vector<T>*>(t);
                vec.clear();
                vec.resize(n);
            },
            [](const JsonIn& e, std::size_t i, void* t) {
                JsonCodec<T>::Read(e, (*static_cast<std::vector<T>*>(t))[i]);
            });
    }
};

template <class T> struct JsonCodec<std::map<std::string, T>> {
    static void Write(Json& j, const std::map<std::string, T>& v) {
        j = Json::object();
        for (const auto& [key, value] : v)
            JsonCodec<T>::Write(j[key], value);
    }
    static void Read(const JsonIn& j, std::map<std::string, T>& v) {
        v.clear();
        JsonDetail::ReadObject(j, &v, [](std::string_view key, const JsonIn& e, void* t) {
            auto& slot = (*static_cast<std::map<std::string, T>*>(t))[std::string(key)];
            if (!JsonDetail::IsNull(e)) JsonCodec<T>::Read(e, slot);
        });
    }
};

template <JsonRecord T> struct JsonCodec<T> {
    static void Write(Json& j, const T& v) { v.WriteJson(j); }
    static void Read(const JsonIn& j, T& v) {
        JsonDetail::RequireObject(j);
        v.ReadJson(j);
    }
};

template <class T> void WriteMember(Json& obj, const char* key, const T& v) {
    JsonCodec<T>::Write(obj[key], v);
}

template <class T> void ReadMember(const JsonIn& obj, const char* key, T& v) {
    JsonDetail::WithMember(
        obj, key, [](const JsonIn& e, void* t) { JsonCodec<T>::Read(e, *static_cast<T*>(t)); }, &v);
}

// Reads a whole value from JSON text, e.g. a stored record.
template <class T> void ReadJsonText(std::string_view text, T& v) {
    JsonDetail::WithDocument(
        text, [](const JsonIn& root, void* t) { JsonCodec<T>::Read(root, *static_cast<T*>(t)); }, &v);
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
    void ReadJson(const ::ProjectApp::Protocol::JsonIn& j) {                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PINVALE_JSON_READ_MEMBER, __VA_ARGS__))                     \
    }

// A record without fields: written as {}, any object reads.
#define PINVALE_JSON_NO_FIELDS                                                                               \
    void WriteJson(::ProjectApp::Protocol::Json& j) const {                                                  \
        j = ::ProjectApp::Protocol::Json::object();                                                          \
    }                                                                                                        \
    void ReadJson(const ::ProjectApp::Protocol::JsonIn&) {}
