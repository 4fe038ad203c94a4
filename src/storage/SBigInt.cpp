#include "storage/SBigInt.h"

#include "engine/KeyValueStore.h"
#include "framework/Exceptions.h"
#include "framework/log/LogUtil.h"
#include "framework/storage/PrefsUtil.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"

namespace Tolvix::Saves::Variables {

namespace {
// A damaged or edited save must neither stop the game nor take minutes to read: an amount longer
// than any game reaches keeps its sign and becomes the largest one kept; text that is no number
// is the default, and the store notes the loss for the player.
Quillon::BigInteger ParseStored(const std::string& key, const std::string& text,
                                const std::string& fallback) {
    const bool negative = !text.empty() && text.front() == '-';
    if (text.size() > SBigInt::MaxDigits + (negative ? 1 : 0) &&
        text.find_first_not_of("0123456789", negative ? 1 : 0) == std::string::npos) {
        Quillon::LogUtil::LogErrorFormat(
            "[SBigInt]{0} holds {1} digits, more than {2}; kept as the largest amount", key, text.size(),
            SBigInt::MaxDigits);
        return Quillon::BigInteger((negative ? "-" : "") + std::string(SBigInt::MaxDigits, '9'));
    }
    try {
        if (text.size() > SBigInt::MaxDigits + 1) throw Quillon::ArgumentOutOfRangeException("too long");
        return Quillon::BigInteger(text);
    } catch (const std::exception& e) {
        Quillon::LogUtil::LogErrorFormat("[SBigInt]The text stored under {0} is not a decimal integer ({1}); "
                                         "reset to {2}",
                                         key, e.what(), fallback);
        Quillon::PrefsUtil::Store().NoteLost(key);
        return Quillon::BigInteger(fallback);
    }
}
} // namespace

SBigInt::SBigInt(std::string Key, std::string DefaultValue)
    : myKey(std::move(Key)), myDefaultValue(std::move(DefaultValue)),
      mBigInteger(
          ParseStored(myKey, Quillon::PrefsUtil::Store().GetString(myKey, myDefaultValue), myDefaultValue)) {}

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
