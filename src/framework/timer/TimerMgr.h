#pragma once
// Owner of the global timers: one component each on the "SimpleTimers", "Timers" and
// "HeavyTimers" children of its object, and the real-time simple timer and timer beside them.
#include "engine/Handle.h"
#include "framework/module/BaseMonoMgr.h"
#include "framework/timer/HeavyTimer.h"
#include "framework/timer/SimpleTimer.h"
#include "framework/timer/Timer.h"

namespace Quillon {

class TimerMgr : public BaseMonoMgr<TimerMgr> {
public:
    static constexpr const char* TypeName = "TimerMgr";

    void Init() override;

    SimpleTimer& CreateSimpleTimer();
    Timer& CreateTimer();
    HeavyTimer& CreateHeavyTimer();

    SimpleTimer* GlobalSimpleTimer() const { return globalSimpleTimer.get(); }
    Timer* GlobalTimer() const { return globalTimer.get(); }
    HeavyTimer* GlobalHeavyTimer() const { return globalHeavyTimer.get(); }
    SimpleTimer* RealTimeSimpleTimer() const { return realTimeSimpleTimer.get(); }
    Timer* RealTimeTimer() const { return realTimeTimer.get(); }

private:
    Engine::SceneObject& Child(const char* name);

    Engine::Handle<SimpleTimer> globalSimpleTimer;
    Engine::Handle<Timer> globalTimer;
    Engine::Handle<HeavyTimer> globalHeavyTimer;
    Engine::Handle<SimpleTimer> realTimeSimpleTimer;
    Engine::Handle<Timer> realTimeTimer;
};

} // namespace Quillon
