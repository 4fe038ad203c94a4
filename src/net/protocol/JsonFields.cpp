/*
 * Reads parsed simdjson values into C++ variables and reports a mismatch together with the path to
 * the value. WithDocument parses the text and hands its root to a callback; the member, list and
 * map walkers call back in turn, and the chain ends in the Read overloads. Targets travel as void
 * pointers, so a callback must cast to the very type its caller passed in. A type error starts in
 * Fail without a path and gains one segment in each walker it passes through.
 */
#include "net/protocol/JsonFields.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ProjectApp::Protocol::JsonDetail {

using simdjson::dom::element_type;

namespace {
// Error texts carry this wording and not the offending value.
const char* TypeWord(const JsonIn& j) {
    switch (j.type()) {
    case element_type::NULL_VALUE:
        return "null";
    case element_type::BOOL:
        return "a boolean";
    case element_type::DOUBLE:
        return "a fractional number";
    case element_type::INT64:
    case element_type::UINT64:
        return "an integer";
    case element_type::STRING:
        return "a string";
    case element_type::ARRAY:
        return "a list";
    case element_type::OBJECT:
        return "an object";
    }
    return "an unknown value";
}

// Puts one more segment in front while the exception travels outward: an inner path "2" under key
// "b" becomes "b.2", and an empty inner path leaves just the key.
[[noreturn]] void Rethrow(std::string_view key, const ProtoReadException& inner) {
    std::string path(key);
    if (!inner.Path().empty()) path += "." + inner.Path();
    throw ProtoReadException(inner.Reason(), std::move(path));
}

template <class I> I ReadInteger(const JsonIn& j) {
    constexpr auto lo = std::numeric_limits<I>::min();
    constexpr auto hi = std::numeric_limits<I>::max();
    switch (j.type()) {
    case element_type::INT64: {
        const std::int64_t v = j.get_int64().value_unsafe();
        if (v < lo || v > hi) Fail("an integer in range", j);
        return static_cast<I>(v);
    }
    // simdjson reports UINT64 only for integers above the signed 64-bit maximum, so for the signed
    // types read here the range check refuses them.
    case element_type::UINT64: {
        const std::uint64_t v = j.get_uint64().value_unsafe();
        if (v > static_cast<std::uint64_t>(hi)) Fail("an integer in range", j);
        return static_cast<I>(v);
    }
    case element_type::DOUBLE: {
        // A whole number written with a fraction part ("3.0") is still that integer.
        const double d = j.get_double().value_unsafe();
        // The bound is exclusive: the largest 64-bit integer rounds up to 2^63 as a double, and
        // converting 2^63 back is undefined.
        if (std::trunc(d) == d && d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0)
            return static_cast<I>(d);
        // Reached by 3.5, which fails the trunc test, and by 2147483648.0 for a 32-bit target,
        // which equals the exclusive bound.
        break;
    }
    default:
        break;
    }
    Fail("an integer", j);
}

double ReadNumber(const JsonIn& j) {
    switch (j.type()) {
    case element_type::INT64:
        return static_cast<double>(j.get_int64().value_unsafe());
    case element_type::UINT64:
        return static_cast<double>(j.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return j.get_double().value_unsafe();
    default:
        Fail("a number", j);
    }
}

// A simdjson parser owns the memory its elements point into and reuses it for the next parse. One
// parser per thread saves allocations and needs no lock.
simdjson::dom::parser& Parser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}
} // namespace

void Fail(std::string_view expected, const JsonIn& got) {
    std::string text = "expected ";
    text += expected;
    text += ", got ";
    text += TypeWord(got);
    throw ProtoReadException(text);
}

bool IsNull(const JsonIn& j) {
    return j.is_null();
}

void RequireObject(const JsonIn& j) {
    if (j.type() != element_type::OBJECT) Fail("an object", j);
}

void WithMember(const JsonIn& obj, const char* key, ReadFn fn, void* target) {
    simdjson::dom::element member;
    // An absent key leaves the target untouched. A lookup on something that is not an object ends
    // here too, so callers run RequireObject first if that should be an error. A null member does
    // reach the callback.
    if (obj.at_key(key).get(member) != simdjson::SUCCESS) return;
    try {
        fn(member, target);
    } catch (const ProtoReadException& e) {
        Rethrow(key, e);
    }
}

void ReadArray(const JsonIn& j, void* target, void (*resize)(void*, std::size_t), ReadAtFn each) {
    if (j.type() != element_type::ARRAY) Fail("a list", j);
    const simdjson::dom::array arr = j.get_array().value_unsafe();
    resize(target, arr.size());
    std::size_t i = 0;
    for (const simdjson::dom::element e : arr) {
        if (!e.is_null()) {
            try {
                each(e, i, target);
            } catch (const ProtoReadException& ex) {
                Rethrow(std::to_string(i), ex);
            }
        }
        // Counts nulls too, so [5, null, 7] fills slots 0 and 2 and error paths keep the index of
        // the source list.
        ++i;
    }
}

void ReadObject(const JsonIn& j, void* target, ReadKeyFn each) {
    RequireObject(j);
    const simdjson::dom::object obj = j.get_object().value_unsafe();
    for (const auto field : obj) {
        try {
            // Runs for each occurrence of a repeated key in document order, whereas the lookup in
            // WithMember stops at the first match.
            each(field.key, field.value, target);
        } catch (const ProtoReadException& e) {
            Rethrow(field.key, e);
        }
    }
}

// The callback must not call WithDocument again on the same thread, because the second parse would
// reuse the memory of the document still being walked.
void WithDocument(std::string_view text, ReadFn fn, void* target) {
    simdjson::dom::element root;
    const auto error = Parser().parse(text.data(), text.size()).get(root);
    if (error != simdjson::SUCCESS)
        throw ProtoReadException(std::string("malformed JSON: ") + simdjson::error_message(error));
    fn(root, target);
}

// 0.1f becomes the text 0.1 and then the double nearest to 0.1, where a plain cast would give
// 0.10000000149011612.
double FloatToNumber(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[32];
    // One byte is held back for the terminator, which to_chars does not write and strtod needs.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void Read(const JsonIn& j, bool& v) {
    if (j.type() != element_type::BOOL) Fail("true or false", j);
    v = j.get_bool().value_unsafe();
}
void Read(const JsonIn& j, std::int32_t& v) {
    v = ReadInteger<std::int32_t>(j);
}
void Read(const JsonIn& j, std::int64_t& v) {
    v = ReadInteger<std::int64_t>(j);
}
void Read(const JsonIn& j, float& v) {
    const double d = ReadNumber(j);
    // Beyond the largest single-precision value (plus the half step that still rounds to it) the
    // conversion is undefined; in practice an infinite balance that no longer writes as a number.
    if (!(std::fabs(d) < 0x1.ffffffp+127)) Fail("a number within single precision", j);
    v = static_cast<float>(d);
}
void Read(const JsonIn& j, double& v) {
    v = ReadNumber(j);
}

void Read(const JsonIn& j, std::string& v) {
    if (j.type() != element_type::STRING) Fail("a string", j);
    // Copies the characters out of the parser's memory, so the result outlives the document.
    v = j.get_string().value_unsafe();
}

// Rebuilds the value as an nlohmann tree. Children are read straight into their slot in the
// parent, and a null is stored instead of refused.
void Read(const JsonIn& j, Json& v) {
    switch (j.type()) {
    case element_type::NULL_VALUE:
        v = nullptr;
        return;
    case element_type::BOOL:
        v = j.get_bool().value_unsafe();
        return;
    case element_type::INT64:
        v = j.get_int64().value_unsafe();
        return;
    case element_type::UINT64:
        v = j.get_uint64().value_unsafe();
        return;
    case element_type::DOUBLE:
        v = j.get_double().value_unsafe();
        return;
    case element_type::STRING:
        v = std::string(j.get_string().value_unsafe());
        return;
    case element_type::ARRAY: {
        // Set before the loop so that an empty list comes out as [] and not as null.
        v = Json::array();
        const simdjson::dom::array arr = j.get_array().value_unsafe();
        for (const simdjson::dom::element e : arr)
            Read(e, v.emplace_back());
        return;
    }
    case element_type::OBJECT: {
        v = Json::object();
        const simdjson::dom::object obj = j.get_object().value_unsafe();
        for (const auto field : obj)
            Read(field.value, v[std::string(field.key)]);
        return;
    }
    }
}

} // namespace ProjectApp::Protocol::JsonDetail
