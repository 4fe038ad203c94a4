#include "framework/timer/TimerUtil.h"

#include "framework/timer/TimerMgr.h"

namespace Quillon {

namespace {
TimerMgr* Manager() {
    return TimerMgr::HasInstance() ? TimerMgr::Instance() : nullptr;
}
} // namespace

SimpleTimer* TimerUtil::GlobalSimpleTimer() {
    return Manager() ? Manager()->GlobalSimpleTimer() : nullptr;
}
Timer* TimerUtil::GlobalTimer() {
    return Manager() ? Manager()->GlobalTimer() : nullptr;
}
HeavyTimer* TimerUtil::GlobalHeavyTimer() {
    return Manager() ? Manager()->GlobalHeavyTimer() : nullptr;
}

SimpleTimer* TimerUtil::RealTimeSimpleTimer() {
    return Manager() ? Manager()->RealTimeSimpleTimer() : nullptr;
}
Timer* TimerUtil::RealTimeTimer() {
    return Manager() ? Manager()->RealTimeTimer() : nullptr;
}

SimpleTimer* TimerUtil::GamePlaySimpleTimer() {
    // Checked on each call, because the static handle can outlast the component it refers to. If
    // there is no manager to create a new one, the result is null.
    if (!gamePlaySimpleTimer.alive())
        if (TimerMgr* mgr = TimerMgr::Instance()) gamePlaySimpleTimer = mgr->CreateSimpleTimer();
    return gamePlaySimpleTimer.get();
}

Timer* TimerUtil::GamePlayTimer() {
    if (!gamePlayTimer.alive())
        if (TimerMgr* mgr = TimerMgr::Instance()) gamePlayTimer = mgr->CreateTimer();
    return gamePlayTimer.get();
}

HeavyTimer* TimerUtil::GamePlayHeavyTimer() {
    if (!gamePlayHeavyTimer.alive())
        if (TimerMgr* mgr = TimerMgr::Instance()) gamePlayHeavyTimer = mgr->CreateHeavyTimer();
    return gamePlayHeavyTimer.get();
}

} // namespace Quillon
