#pragma once
// Name-keyed timer with pause and resume that credits the paused span back, and prefix
// operations. Additions and removals are applied at the start of the next pass, so the running
// map never changes while a pass walks it.
#include <any>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Scene.h"

namespace Quillon {

class HeavyTimer : public Engine::Component {
public:
    enum class TimerMode { Normal = 0, Repeat = 1 };
    using Handler = std::function<void()>;
    using ArgsHandler = std::function<void(const std::vector<std::any>&)>;

    struct TimerTask {
        std::string name;
        TimerMode mode = TimerMode::Normal;
        float startTime = 0.0f;
        float duration = 0.0f;
        bool isBreak = false;
        float breakStart = 0.0f;
        float breakDuration = 0.0f;
        Handler timerEvent;
        ArgsHandler timerArgsEvent;
        std::vector<std::any> args;
        HeavyTimer* heavyTimer = nullptr;

        float TimeLeft(float now) const;
    };

    HeavyTimer() = default;
    HeavyTimer(const HeavyTimer&) = delete;
    HeavyTimer& operator=(const HeavyTimer&) = delete;
    ~HeavyTimer() override = default;

    bool AddTimer(const std::string& key, float duration, Handler handler);
    bool AddTimer(const std::string& key, float duration, ArgsHandler handler, std::vector<std::any> args);
    bool AddRepeatTimer(const std::string& key, float duration, Handler handler);
    bool AddRepeatTimer(const std::string& key, float duration, ArgsHandler handler,
                        std::vector<std::any> args);
    bool RemoveTimer(const std::string& key);
    bool IsRunning(const std::string& key) const;
    float GetTimerLeft(const std::string& key) const;
    float GetTimerLeftWithPrefix(std::string_view prefix) const;
    void BreakTimer(const std::string& key);
    void ResumeTimer(const std::string& key);
    void BreakTimerWithPrefix(std::string_view prefix);
    void ResumeTimerWithPrefix(std::string_view prefix);
    void ClearTimerWithPrefix(std::string_view prefix);
    void ClearAll();

    // One pass; run once per frame by Update.
    void Pass();
    void Update() override { Pass(); }
    void Destroy() { Engine::Destroy(*this); }

private:
    using TaskList = std::list<std::unique_ptr<TimerTask>>;

    bool Add(const std::string& key, TimerMode mode, float duration, Handler handler, ArgsHandler argsHandler,
             std::vector<std::any> args);
    TimerTask* Running(const std::string& key) const;
    void QueueRemoval(const std::string& key);
    static void Break(TimerTask& task, float now);
    static void Resume(TimerTask& task, float now);

    // Running tasks in insertion order; replacing a task keeps its place.
    TaskList timerList;
    std::unordered_map<std::string, TaskList::iterator> timerIndex;
    std::vector<std::unique_ptr<TimerTask>> addTimerList;
    std::vector<std::string> destroyTimerList;
    TaskList cleared;
    std::size_t clearCount = 0;
};

} // namespace Quillon
