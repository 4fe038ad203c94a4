#pragma once
// The global timers, and the game-play timers that are made on first use (and again after their
// component was destroyed). All return none while the timer manager has not started.
#include "engine/Handle.h"
#include "framework/timer/HeavyTimer.h"
#include "framework/timer/SimpleTimer.h"
#include "framework/timer/Timer.h"

namespace Quillon {

class TimerUtil {
public:
    static SimpleTimer* GlobalSimpleTimer();
    static Timer* GlobalTimer();
    static HeavyTimer* GlobalHeavyTimer();
    // On real time: the connection's timers (heartbeat, reconnect, batches, statistics) run on
    // these, so a stopped or accelerated game time neither stalls nor floods the server.
    static SimpleTimer* RealTimeSimpleTimer();
    static Timer* RealTimeTimer();

    static SimpleTimer* GamePlaySimpleTimer();
    static Timer* GamePlayTimer();
    static HeavyTimer* GamePlayHeavyTimer();
    static void SetGamePlaySimpleTimer(SimpleTimer* timer) { gamePlaySimpleTimer = timer; }
    static void SetGamePlayTimer(Timer* timer) { gamePlayTimer = timer; }
    static void SetGamePlayHeavyTimer(HeavyTimer* timer) { gamePlayHeavyTimer = timer; }

private:
    static inline Engine::Handle<SimpleTimer> gamePlaySimpleTimer;
    static inline Engine::Handle<Timer> gamePlayTimer;
    static inline Engine::Handle<HeavyTimer> gamePlayHeavyTimer;
};

} // namespace Quillon
