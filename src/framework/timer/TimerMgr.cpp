#include "framework/timer/TimerMgr.h"

namespace Quillon {

Engine::SceneObject& TimerMgr::Child(const char* name) {
    // The child is reused when it exists, so a second timer of one kind becomes another component
    // on the same object.
    if (Engine::Transform* child = GetTransform().Find(name)) return child->Object();
    return GetScene().CreateObject(name, &GetTransform());
}

void TimerMgr::Init() {
    globalSimpleTimer = CreateSimpleTimer();
    globalTimer = CreateTimer();
    globalHeavyTimer = CreateHeavyTimer();
    SimpleTimer& realSimple = CreateSimpleTimer();
    realSimple.realTime = true;
    realTimeSimpleTimer = realSimple;
    Timer& real = CreateTimer();
    real.realTime = true;
    realTimeTimer = real;
}

SimpleTimer& TimerMgr::CreateSimpleTimer() {
    return Child("SimpleTimers").AddComponent<SimpleTimer>();
}
Timer& TimerMgr::CreateTimer() {
    return Child("Timers").AddComponent<Timer>();
}
HeavyTimer& TimerMgr::CreateHeavyTimer() {
    return Child("HeavyTimers").AddComponent<HeavyTimer>();
}

} // namespace Quillon
