/*
 * Runs named callbacks once their game time is up, holding at most one running task per name.
 * Adding and removing only fill waiting lists; Pass applies the removals, then the additions, and
 * then walks the running tasks and fires the due ones. Lookups, pausing, resuming and time-left
 * queries see running tasks only, so a new timer is unknown to them until the next Pass. ClearAll
 * acts at once, and its change to clearCount tells a walk in progress to stop.
 */
#include "framework/timer/HeavyTimer.h"

#include <algorithm>

#include "framework/log/LogUtil.h"
#include "framework/timer/GameTime.h"

namespace Quillon {

// breakDuration holds the pauses that Resume has already closed. Started at 10 with duration 5 and
// paused for 2, a task has 2 + 5 - (14 - 10) = 3 left at 14.
float HeavyTimer::TimerTask::TimeLeft(float now) const {
    return std::max(0.0f, breakDuration + duration - (now - startTime));
}

// Returns true only if a task was queued.
bool HeavyTimer::Add(const std::string& key, TimerMode mode, float duration, Handler handler,
                     ArgsHandler argsHandler, std::vector<std::any> args) {
    if (key.empty()) return false;
    if (duration <= 0.0f) {
        // With no positive duration a repeating task would be due on every pass.
        if (mode == TimerMode::Repeat) {
            LogUtil::LogError("[HeavyTimer]Add Repeat Timer Error: Time is Not Greater Than Zero");
            return false;
        }
        // A one-shot without a positive duration runs inside this call; the false that follows
        // means that nothing was queued, not that the callback was skipped.
        if (handler) handler();
        if (argsHandler) argsHandler(args);
        return false;
    }
    auto task = std::make_unique<TimerTask>();
    task->name = key;
    task->mode = mode;
    // Time counts from this call, not from the pass that moves the task into the running list.
    task->startTime = GameTime::Now();
    task->duration = duration;
    task->timerEvent = std::move(handler);
    task->timerArgsEvent = std::move(argsHandler);
    task->args = std::move(args);
    task->heavyTimer = this;
    // A second add of the same key before the next pass replaces the first, so addTimerList holds
    // one task per name.
    auto queued =
        std::find_if(addTimerList.begin(), addTimerList.end(), [&](auto& t) { return t->name == key; });
    if (queued != addTimerList.end())
        *queued = std::move(task);
    else
        addTimerList.push_back(std::move(task));
    return true;
}

bool HeavyTimer::AddTimer(const std::string& key, float duration, Handler handler) {
    return Add(key, TimerMode::Normal, duration, std::move(handler), nullptr, {});
}
bool HeavyTimer::AddTimer(const std::string& key, float duration, ArgsHandler handler,
                          std::vector<std::any> args) {
    return Add(key, TimerMode::Normal, duration, nullptr, std::move(handler), std::move(args));
}
bool HeavyTimer::AddRepeatTimer(const std::string& key, float duration, Handler handler) {
    return Add(key, TimerMode::Repeat, duration, std::move(handler), nullptr, {});
}
bool HeavyTimer::AddRepeatTimer(const std::string& key, float duration, ArgsHandler handler,
                                std::vector<std::any> args) {
    return Add(key, TimerMode::Repeat, duration, nullptr, std::move(handler), std::move(args));
}

HeavyTimer::TimerTask* HeavyTimer::Running(const std::string& key) const {
    auto it = timerIndex.find(key);
    return it == timerIndex.end() ? nullptr : it->second->get();
}

// Keeps each name in the queue once, however many times its removal is requested before the next
// pass.
void HeavyTimer::QueueRemoval(const std::string& key) {
    if (std::find(destroyTimerList.begin(), destroyTimerList.end(), key) == destroyTimerList.end())
        destroyTimerList.push_back(key);
}

// The task stays in the index until the next pass, so IsRunning still reports it right after a
// successful call.
bool HeavyTimer::RemoveTimer(const std::string& key) {
    if (!Running(key)) return false;
    QueueRemoval(key);
    return true;
}

bool HeavyTimer::IsRunning(const std::string& key) const {
    return Running(key) != nullptr;
}

float HeavyTimer::GetTimerLeft(const std::string& key) const {
    const TimerTask* task = Running(key);
    return task ? task->TimeLeft(GameTime::Now()) : 0.0f;
}

// The first match in list order decides. Zero can mean either that nothing matches or that the
// match is already due.
float HeavyTimer::GetTimerLeftWithPrefix(std::string_view prefix) const {
    for (const auto& task : timerList)
        if (task->name.starts_with(prefix)) return task->TimeLeft(GameTime::Now());
    return 0.0f;
}

void HeavyTimer::Break(TimerTask& task, float now) {
    // Breaking a paused task again must not move breakStart, or the time paused so far would not
    // be credited.
    if (task.isBreak) return;
    task.isBreak = true;
    task.breakStart = now;
}

void HeavyTimer::Resume(TimerTask& task, float now) {
    if (!task.isBreak) return;
    // A pause from 12 to 15 adds 3 and so moves the due time back by 3 seconds.
    task.breakDuration += now - task.breakStart;
    task.isBreak = false;
}

void HeavyTimer::BreakTimer(const std::string& key) {
    if (TimerTask* task = Running(key)) Break(*task, GameTime::Now());
}

void HeavyTimer::ResumeTimer(const std::string& key) {
    if (TimerTask* task = Running(key)) Resume(*task, GameTime::Now());
}

void HeavyTimer::BreakTimerWithPrefix(std::string_view prefix) {
    const float now = GameTime::Now();
    for (auto& task : timerList)
        if (task->name.starts_with(prefix)) Break(*task, now);
}

void HeavyTimer::ResumeTimerWithPrefix(std::string_view prefix) {
    const float now = GameTime::Now();
    for (auto& task : timerList)
        if (task->name.starts_with(prefix)) Resume(*task, now);
}

// Only queues names and leaves timerList untouched, so a callback may call it during the walk.
void HeavyTimer::ClearTimerWithPrefix(std::string_view prefix) {
    for (auto& task : timerList)
        if (task->name.starts_with(prefix)) QueueRemoval(task->name);
}

void HeavyTimer::ClearAll() {
    // A callback may clear the timer that is running it: the tasks are kept until the next pass.
    cleared.splice(cleared.end(), timerList);
    // Pass compares this count around each callback: after the splice its iterator points into
    // `cleared`, so the walk must not go on.
    ++clearCount;
    timerIndex.clear();
    addTimerList.clear();
    destroyTimerList.clear();
}

void HeavyTimer::Pass() {
    // Tasks set aside by ClearAll are freed here, before this pass runs a callback.
    cleared.clear();
    // Removals come before additions, so removing a running key and adding it again between two
    // passes leaves the new task in place.
    for (const std::string& name : destroyTimerList) {
        auto it = timerIndex.find(name);
        if (it == timerIndex.end()) continue;
        timerList.erase(it->second);
        timerIndex.erase(it);
    }
    destroyTimerList.clear();
    for (auto& task : addTimerList) {
        auto it = timerIndex.find(task->name);
        if (it != timerIndex.end()) {
            *it->second = std::move(task);
        } else {
            // The name is copied first because `task` is null once it has been moved into the
            // list.
            const std::string name = task->name;
            timerList.push_back(std::move(task));
            // The index can store list iterators because inserting or erasing other elements of a
            // std::list leaves them valid.
            timerIndex.emplace(name, std::prev(timerList.end()));
        }
    }
    addTimerList.clear();

    const float now = GameTime::Now();
    // Callbacks only queue changes, so the list is stable while walked; a ClearAll from a callback
    // ends the walk.
    for (auto it = timerList.begin(); it != timerList.end(); ++it) {
        TimerTask& task = **it;
        if (task.isBreak || task.TimeLeft(now) > 0.0f) continue;
        if (task.mode == TimerMode::Repeat) {
            // The next period starts at this pass, not at the exact due time: a 1 s timer that
            // fires at 1.02 is next due at 2.02.
            task.startTime = now;
            task.breakDuration = 0.0f;
        } else {
            // Queued before the callback runs, so a callback may add its own key again: the next
            // pass drops the old task and then adds the new one.
            QueueRemoval(task.name);
        }
        const std::size_t generation = clearCount;
        if (task.timerEvent) task.timerEvent();
        if (generation != clearCount) return;
        if (task.timerArgsEvent) task.timerArgsEvent(task.args);
        if (generation != clearCount) return;
    }
}

} // namespace Quillon
