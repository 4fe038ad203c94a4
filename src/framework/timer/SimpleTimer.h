#pragma once
// Callback-keyed one-shot timer: adding a callback that is already waiting moves its due time.
// Runs on game time, or on real time when `realTime` is set.
#include <utility>
#include <vector>

#include "framework/Delegate.h"

#include "engine/Scene.h"

namespace Quillon {

class SimpleTimer : public Engine::Component {
public:
    using Func = Delegate<void()>;

    SimpleTimer() = default;
    SimpleTimer(const SimpleTimer&) = delete;
    SimpleTimer& operator=(const SimpleTimer&) = delete;
    ~SimpleTimer() override = default;

    void AddTimer(float interval, const Func& func);
    void RemoveTimer(const Func& func);
    void ClearAll();
    bool IsWaiting(const Func& func) const;

    // One pass; run once per frame by Update.
    void Pass();
    void Update() override { Pass(); }
    void Destroy() { Engine::Destroy(*this); }

    // Set before the first callback is added: which clock the due times are on.
    bool realTime = false;

private:
    float Now() const;
    // In insertion order; a replaced due time keeps its place.
    std::vector<std::pair<Func, float>> mIntervalDic;
    std::vector<Func> triggers;
};

} // namespace Quillon
