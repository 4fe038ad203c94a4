#pragma once
// Callback-keyed one-shot timer: adding a callback that is already waiting moves its due time.
#include <utility>
#include <vector>

#include "framework/Delegate.h"

namespace Quillon {

class SimpleTimer {
public:
    using Func = Delegate<void()>;

    SimpleTimer() = default;
    SimpleTimer(const SimpleTimer&) = delete;
    SimpleTimer& operator=(const SimpleTimer&) = delete;
    virtual ~SimpleTimer() = default;

    void AddTimer(float interval, const Func& func);
    void RemoveTimer(const Func& func);
    void ClearAll();
    bool IsWaiting(const Func& func) const;

    void Pass();

private:
    // In insertion order; a replaced due time keeps its place.
    std::vector<std::pair<Func, float>> mIntervalDic;
    std::vector<Func> triggers;
};

} // namespace Quillon
