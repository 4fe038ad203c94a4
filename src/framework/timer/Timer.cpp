#include "framework/timer/Timer.h"

#include <algorithm>

#include "framework/timer/GameTime.h"

namespace Quillon {

void TimerInfo::SetActive(bool flag) {
    if (flag == isActive) return;
    isActive = flag;
    if (flag) time = timer ? timer->GetTriggerTime(interval) : GameTime::Now() + interval;
}

void TimerInfo::Dispose() {
    if (timer) timer->RemoveTimer(this);
}

Timer::~Timer() {
    // Callers may hold handles longer than the timer lives. Clearing the pointer turns a later
    // Dispose on them into a no-op.
    for (auto& info : timerInfos)
        if (info->timer == this) info->timer = nullptr;
}

float Timer::Now() const {
    return realTime ? GameTime::RealNow() : GameTime::Now();
}

float Timer::GetTriggerTime(float interval) const {
    return Now() + interval;
}

TimerInfoPtr Timer::Make(int repeatCount, float interval, TimerInfo::CallBack onCallBack,
                         std::vector<std::any> args) {
    auto info = std::make_shared<TimerInfo>();
    info->repeatCount = repeatCount;
    info->interval = interval;
    info->onCallBack = std::move(onCallBack);
    info->args = std::move(args);
    info->time = GetTriggerTime(interval);
    info->timer = this;
    // With an interval of 0 or less the callback runs inside this call, before the caller has
    // received the handle.
    AddTimer(info);
    return info;
}

TimerInfoPtr Timer::AddTimer(float interval, TimerInfo::CallBack onCallBack, std::vector<std::any> args) {
    return Make(1, interval, std::move(onCallBack), std::move(args));
}

TimerInfoPtr Timer::AddRepeatTimer(int repeatCount, float interval, TimerInfo::CallBack onCallBack,
                                   std::vector<std::any> args) {
    return Make(repeatCount, interval, std::move(onCallBack), std::move(args));
}

TimerInfoPtr Timer::AddLoopTimer(float interval, TimerInfo::CallBack onCallBack, std::vector<std::any> args) {
    return Make(-1, interval, std::move(onCallBack), std::move(args));
}

void Timer::AddTimer(const TimerInfoPtr& timerInfo) {
    if (!timerInfo) return;
    // No period: it fires once now, whatever its mode, and is not kept.
    if (timerInfo->interval <= 0.0f) {
        if (timerInfo->onCallBack) timerInfo->onCallBack(*timerInfo);
        return;
    }
    timerInfos.push_back(timerInfo);
}

void Timer::RemoveTimer(const TimerInfo* timerInfo) {
    if (!timerInfo) return;
    auto it = std::find_if(timerInfos.begin(), timerInfos.end(),
                           [&](const TimerInfoPtr& p) { return p.get() == timerInfo; });
    if (it != timerInfos.end()) timerInfos.erase(it);
}

// The scratch list is left alone: a callback may clear the timer while its pass walks it.
void Timer::ClearAll() {
    timerInfos.clear();
}

void Timer::Pass() {
    if (timerInfos.empty()) return;
    const float now = Now();
    timerInfoTriggers.clear();
    for (const auto& info : timerInfos)
        if (info->isActive && info->time <= now) timerInfoTriggers.push_back(info);
    for (const auto& info : timerInfoTriggers) {
        if (info->repeatCount == -1) {
            info->time = info->interval + now;
        } else {
            // A count of 0 goes negative here and the entry then repeats endlessly.
            if (info->repeatCount-- == 1)
                RemoveTimer(info.get());
            else
                info->time = info->interval + now;
        }
        if (info->onCallBack) info->onCallBack(*info);
    }
}

} // namespace Quillon
