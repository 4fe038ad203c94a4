#pragma once
// Handle-keyed timer: one-shot, counted repeat and endless loop entries on game time, or on real
// time when `realTime` is set. An entry fires at most once per pass and its next firing is
// measured from the firing pass.
#include <any>
#include <vector>

#include "engine/Scene.h"
#include "framework/timer/TimerInfo.h"

namespace Quillon {

class Timer : public Engine::Component {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() override;

    TimerInfoPtr AddTimer(float interval, TimerInfo::CallBack onCallBack, std::vector<std::any> args = {});
    TimerInfoPtr AddRepeatTimer(int repeatCount, float interval, TimerInfo::CallBack onCallBack,
                                std::vector<std::any> args = {});
    TimerInfoPtr AddLoopTimer(float interval, TimerInfo::CallBack onCallBack,
                              std::vector<std::any> args = {});
    // Registers a prepared handle unchanged (its `timer` field included).
    void AddTimer(const TimerInfoPtr& timerInfo);
    void RemoveTimer(const TimerInfo* timerInfo);
    void ClearAll();
    float GetTriggerTime(float interval) const;
    // Set before the first entry is added: which clock the entries' times are on.
    bool realTime = false;

    // One pass; run once per frame by Update.
    void Pass();
    void Update() override { Pass(); }
    void Destroy() { Engine::Destroy(*this); }

    std::size_t Count() const noexcept { return timerInfos.size(); }

private:
    float Now() const;
    TimerInfoPtr Make(int repeatCount, float interval, TimerInfo::CallBack onCallBack,
                      std::vector<std::any> args);

    std::vector<TimerInfoPtr> timerInfos;
    std::vector<TimerInfoPtr> timerInfoTriggers;
};

} // namespace Quillon
