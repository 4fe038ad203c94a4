/*
 * Stores a moment as Unix seconds and later tells how many whole units have passed since then.
 * Start writes the entry that Load reads.
 */
#include "storage/xTime.h"

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "framework/storage/PrefsUtil.h"
#include "storage/SavedVariables.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Tolvix {

void xTime::AFK::Start() {
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    store.SetString(Key, std::to_string(Engine::Clock::Current().UnixSeconds()));
    store.Save();
}

std::int32_t xTime::AFK::Load(std::int32_t unitSeconds) {
    const std::int64_t now = Engine::Clock::Current().UnixSeconds();
    const std::int64_t stored =
        Saves::Variables::ParseInt64(Quillon::PrefsUtil::Store().GetString(Key, std::to_string(now)));
    // Division drops the remainder: 7199 seconds in hours is 1.
    const std::int64_t units = (now - stored) / unitSeconds;
    // A clock set back gives a negative count, which becomes 0; the upper bound keeps the cast in
    // range.
    return std::int32_t(std::clamp<std::int64_t>(units, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace Tolvix
