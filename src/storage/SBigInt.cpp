/*
 * Loads a big integer from its key at construction and writes it back as decimal text, on request
 * or from a repeating timer.
 */
#include "storage/SBigInt.h"

#include "engine/KeyValueStore.h"
#include "framework/Exceptions.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "framework/storage/PrefsUtil.h"

namespace Tolvix::Saves::Variables {

namespace {
// Translates only the out-of-range error, adding the key to the message; other exceptions pass
// through unchanged.
Quillon::BigInteger ParseStored(const std::string& key, const std::string& text) {
    try {
        return Quillon::BigInteger(text);
    } catch (const Quillon::ArgumentOutOfRangeException&) {
        throw Quillon::FormatException("The text stored under " + key + " is not a decimal integer.");
    }
}
} // namespace

// The members are initialised in declaration order, so the key and default are already in place
// when the value is read through them.
SBigInt::SBigInt(std::string Key, std::string DefaultValue)
    : myKey(std::move(Key)), myDefaultValue(std::move(DefaultValue)),
      mBigInteger(ParseStored(myKey, Quillon::PrefsUtil::Store().GetString(myKey, myDefaultValue))) {}

SBigInt::~SBigInt() {
    // The timer's callback holds a raw pointer to this object.
    if (mAutoSaveTimer) mAutoSaveTimer->Dispose();
}

void SBigInt::Save() {
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    store.SetString(myKey, mBigInteger.ToString());
    store.Save();
}

void SBigInt::AutoSave(bool enable, float interval) {
    // Runs before the enable check, so passing false simply stops the current auto-save.
    if (mAutoSaveTimer) {
        mAutoSaveTimer->Dispose();
        mAutoSaveTimer.reset();
    }
    if (!enable) return;
    Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer();
    if (!timer) throw Quillon::InvalidOperationException("[SBigInt]AutoSave needs the global timer");
    mAutoSaveTimer = timer->AddLoopTimer(interval, [this](Quillon::TimerInfo&) { Save(); });
}

} // namespace Tolvix::Saves::Variables
