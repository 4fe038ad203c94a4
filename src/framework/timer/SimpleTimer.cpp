#include "framework/timer/SimpleTimer.h"

#include <algorithm>

#include "framework/timer/GameTime.h"

namespace Quillon {

float SimpleTimer::Now() const {
    return realTime ? GameTime::RealNow() : GameTime::Now();
}

void SimpleTimer::AddTimer(float interval, const Func& func) {
    if (!func) return;
    if (interval <= 0.0f) {
        func();
        return;
    }
    const float due = Now() + interval;
    for (auto& [f, time] : mIntervalDic) {
        if (f == func) {
            time = due;
            return;
        }
    }
    mIntervalDic.emplace_back(func, due);
}

void SimpleTimer::RemoveTimer(const Func& func) {
    std::erase_if(mIntervalDic, [&](const auto& e) { return e.first == func; });
}

void SimpleTimer::ClearAll() {
    mIntervalDic.clear();
}

bool SimpleTimer::IsWaiting(const Func& func) const {
    return std::any_of(mIntervalDic.begin(), mIntervalDic.end(),
                       [&](const auto& e) { return e.first == func; });
}

void SimpleTimer::Pass() {
    if (mIntervalDic.empty()) return;
    const float now = Now();
    triggers.clear();
    for (const auto& [f, time] : mIntervalDic)
        if (time <= now) triggers.push_back(f);
    // Walk a moved-out copy: a callback may add to or clear this timer.
    std::vector<Func> due;
    due.swap(triggers);
    for (const Func& f : due) {
        RemoveTimer(f);
        f();
    }
    due.clear();
    triggers.swap(due);
}

} // namespace Quillon
