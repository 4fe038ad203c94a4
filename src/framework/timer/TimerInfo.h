#pragma once
// Handle of one Timer entry. Shared between the timer and its callers: a caller may keep reading
// or re-adding a handle after the timer has dropped it.
#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Quillon {

class Timer;

class TimerInfo {
public:
    using CallBack = std::function<void(TimerInfo&)>;

    bool isActive = true;
    int repeatCount = 1; // firings left; -1 is endless
    float interval = 0.0f;
    CallBack onCallBack;
    std::vector<std::any> args;
    float time = 0.0f; // time of the next firing, on its timer's clock
    Timer* timer = nullptr;

    // Activating restarts the period from now; deactivating only stops the firings.
    void SetActive(bool flag);
    // Removes this handle from its owning timer.
    void Dispose();
};

using TimerInfoPtr = std::shared_ptr<TimerInfo>;

} // namespace Quillon
