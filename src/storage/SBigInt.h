#pragma once
// A BigInteger amount bound to a store key, as decimal text. Loaded once when made; Value lives
// in memory until Save (or the optional auto-save timer) writes it and flushes.
#include "framework/timer/TimerInfo.h"
#include "numbers/BigInteger.h"

#include <string>

namespace Tolvix::Saves::Variables {

class SBigInt {
public:
    // A stored text that is not a decimal integer raises FormatException; an empty one raises
    // IndexOutOfRangeException. Either way the store is left as it is.
    SBigInt(std::string Key, std::string DefaultValue);
    ~SBigInt();
    SBigInt(const SBigInt&) = delete;
    SBigInt& operator=(const SBigInt&) = delete;

    const Quillon::BigInteger& Value() const { return mBigInteger; }
    void SetValue(Quillon::BigInteger value) { mBigInteger = std::move(value); }

    void Save();
    // Replaces any running auto-save; when enabled, saves every `interval` seconds of game time
    // on the global timer (which must be running).
    void AutoSave(bool enable, float interval);

private:
    std::string myKey;
    std::string myDefaultValue;
    Quillon::BigInteger mBigInteger;
    Quillon::TimerInfoPtr mAutoSaveTimer;
};

} // namespace Tolvix::Saves::Variables
