#pragma once
// The game's typed saved variables, each bound to one store key and a default.
//   sint, sbool, slong: cached, written by Save (run for all of them at pause and quit).
//   sfloat, sstring: read from the store each time, written and flushed on every assignment.
// sbool stores 1 and 0; only 1 reads as true. slong stores decimal text; a stored text that is
// not a 64-bit decimal integer raises FormatException (OverflowException beyond the range) and
// leaves the store as it is.
#include "storage/CachedVariable.h"

#include <cstdint>
#include <string>

namespace Tolvix::Saves::Variables {

struct IntCodec {
    static int Read(const Engine::KeyValueStore& store, const std::string& key, int fallback);
    static void Write(Engine::KeyValueStore& store, const std::string& key, int value);
};
struct BoolCodec {
    static bool Read(const Engine::KeyValueStore& store, const std::string& key, bool fallback);
    static void Write(Engine::KeyValueStore& store, const std::string& key, bool value);
};
struct LongCodec {
    static std::int64_t Read(const Engine::KeyValueStore& store, const std::string& key,
                             std::int64_t fallback);
    static void Write(Engine::KeyValueStore& store, const std::string& key, std::int64_t value);
};

class sint : public CachedVariable<int, IntCodec> {
public:
    sint(std::string Key, int DefaultValue) : CachedVariable(std::move(Key), DefaultValue) {}
};

class sbool : public CachedVariable<bool, BoolCodec> {
public:
    sbool(std::string Key, bool DefaultValue) : CachedVariable(std::move(Key), DefaultValue) {}
};

class slong : public CachedVariable<std::int64_t, LongCodec> {
public:
    slong(std::string Key, std::int64_t DefaultValue) : CachedVariable(std::move(Key), DefaultValue) {}
};

class sfloat {
public:
    sfloat(std::string Key, float DefaultValue) : myKey(std::move(Key)), myDefaultValue(DefaultValue) {}
    float Value() const;
    void SetValue(float value);

private:
    std::string myKey;
    float myDefaultValue;
};

class sstring {
public:
    sstring(std::string Key, std::string DefaultValue)
        : myKey(std::move(Key)), myDefaultValue(std::move(DefaultValue)) {}
    std::string Value() const;
    void SetValue(const std::string& value);

private:
    std::string myKey;
    std::string myDefaultValue;
};

// Parses a stored 64-bit decimal integer as the platform does: white space around and a sign
// allowed; FormatException for any other text, OverflowException beyond the range.
std::int64_t ParseInt64(const std::string& text);

} // namespace Tolvix::Saves::Variables
