#pragma once
// A BigInteger amount bound to a store key, as decimal text. Loaded once when made; Value lives
// in memory until Save (or the optional auto-save timer) writes it and flushes.
#include "framework/timer/TimerInfo.h"
#include "numbers/BigInteger.h"

#include <cstddef>
#include <string>

namespace Tolvix::Saves::Variables {

class SBigInt {
public:
    // No amount the game reaches is longer; a stored one that is becomes the largest of this many
    // digits, so that reading a damaged save stays quick.
    static constexpr std::size_t MaxDigits = 1000;

    // A stored text that is not a decimal integer (or is empty) reads as the default, is logged
    // and noted as lost in the store; the store's text is left as it is until the next save.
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
