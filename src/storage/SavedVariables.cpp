/*
 * Conversions between typed values and the key-value store. The int, bool and long codecs are
 * stateless pairs of static calls behind the cached variables, while sfloat and sstring go to the
 * shared store themselves. A 64-bit value travels as decimal text and comes back through
 * ParseInt64, which rejects malformed text instead of substituting a default.
 */
#include "storage/SavedVariables.h"

#include "framework/Exceptions.h"
#include "numbers/BigInteger.h"

#include <algorithm>

namespace Tolvix::Saves::Variables {

// The text is checked by hand first, so BigInteger gets plain digits with at most a leading minus.
// " +42 " is trimmed to "+42" and parsed as "42"; "", "-" and "4 2" raise FormatException.
std::int64_t ParseInt64(const std::string& text) {
    std::string_view s = text;
    // Besides the blank, this covers the control characters from tab to carriage return, line feed
    // included.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    std::string_view digits = s;
    // Just one sign is skipped, so "+-5" fails the digit test below.
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw Quillon::FormatException();
    std::string normalized(s);
    if (normalized.front() == '+') normalized.erase(0, 1);
    return Quillon::BigInteger::ToInt64(Quillon::BigInteger(normalized));
}

int IntCodec::Read(const Engine::KeyValueStore& store, const std::string& key, int fallback) {
    return store.GetInt(key, fallback);
}
void IntCodec::Write(Engine::KeyValueStore& store, const std::string& key, int value) {
    store.SetInt(key, value);
}

bool BoolCodec::Read(const Engine::KeyValueStore& store, const std::string& key, bool fallback) {
    return store.GetInt(key, fallback ? 1 : 0) == 1;
}
void BoolCodec::Write(Engine::KeyValueStore& store, const std::string& key, bool value) {
    store.SetInt(key, value ? 1 : 0);
}

// The default is turned into text and parsed back, so a missing key takes the same path as a
// stored number.
std::int64_t LongCodec::Read(const Engine::KeyValueStore& store, const std::string& key,
                             std::int64_t fallback) {
    return ParseInt64(store.GetString(key, std::to_string(fallback)));
}
void LongCodec::Write(Engine::KeyValueStore& store, const std::string& key, std::int64_t value) {
    store.SetString(key, std::to_string(value));
}

float sfloat::Value() const {
    return Quillon::PrefsUtil::Store().GetFloat(myKey, myDefaultValue);
}

// Nothing is cached, so another variable on the same key reads the new value at once.
void sfloat::SetValue(float value) {
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    store.SetFloat(myKey, value);
    store.Save();
}

std::string sstring::Value() const {
    return Quillon::PrefsUtil::Store().GetString(myKey, myDefaultValue);
}

void sstring::SetValue(const std::string& value) {
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    store.SetString(myKey, value);
    store.Save();
}

} // namespace Tolvix::Saves::Variables
