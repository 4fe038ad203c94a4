/*
 * Drives the engine frame by frame and allows one runtime at a time, held in a file-wide pointer.
 * Step first moves the shared Time forward, then runs the stages, which read it; the physics stage
 * puts its own clock in place for its steps and afterwards restores the frame's. Shutdown does its
 * work once, whether the headless loop, the destructor or a caller gets there first.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/EngineLog.h"

namespace Engine {
namespace {

Runtime* current = nullptr;

// Runs before any member is built: the store reads the clock while it loads.
bool ClaimRuntime(const RuntimeOptions& options) {
    if (current) throw std::logic_error("only one Runtime may exist at a time");
    std::filesystem::create_directories(options.dataPath);
    if (options.clock) Clock::SetCurrent(options.clock);
    return options.clock != nullptr;
}

} // namespace

Runtime::Runtime(const RuntimeOptions& options)
    : ownsClockSlot_(ClaimRuntime(options)), application_(options.dataPath, options.assetsPath),
      store_(options.dataPath / "KeyValueStore.json"), resources_(options.assetsPath / "Resources", time_),
      routines_(time_), scene_(routines_, time_) {
    time_.startupUnixMilliseconds = Clock::Current().UnixMilliseconds();
    time_.startupMonotonicMilliseconds = Clock::Current().MonotonicMilliseconds();
    current = this;
}

Runtime::~Runtime() {
    Shutdown();
    // Shutdown returns at once if it has already run, so this second Clear catches objects created
    // since. `current` stays set meanwhile for their OnDestroy hooks.
    scene_.Clear();
    if (ownsClockSlot_) Clock::SetCurrent(nullptr);
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no Runtime is running");
    return *current;
}

bool Runtime::Exists() {
    return current != nullptr;
}

void Runtime::RemoveHook(HookId id) {
    platformEvents_.Remove(id) || networkPoll_.Remove(id) || physicsStep_.Remove(id) ||
        contacts_.Remove(id) || render_.Remove(id) || endOfFrame_.Remove(id);
}

Subscription Runtime::Scoped(HookId id) {
    return Subscription([id] {
        if (current) current->RemoveHook(id);
    });
}

void Runtime::BeginFrame(float dt) {
    Time& t = time_;
    // A negative dt counts as zero. With dt 0.5, maximumDeltaTime 0.25 and timeScale 0.5, real
    // time grows by 0.5, unscaled time by 0.25 and game time by 0.125.
    const float raw = std::max(0.0f, dt);
    // A paused application (a minimised window, like a phone's app in the background) has no game
    // time: its frames only read the window's events and poll the network.
    const float capped = application_.IsPaused() ? 0.0f : std::min(raw, t.maximumDeltaTime);
    const float scale = std::max(0.0f, t.timeScale);
    ++t.frameCount;
    t.realtimeAsDouble += raw;
    t.unscaledDeltaTime = capped;
    t.unscaledTimeAsDouble += capped;
    t.deltaTime = capped * scale;
    t.timeAsDouble += t.deltaTime;
    t.realtimeSinceStartup = static_cast<float>(t.realtimeAsDouble);
    t.unscaledTime = static_cast<float>(t.unscaledTimeAsDouble);
    t.time = static_cast<float>(t.timeAsDouble);
}

void Runtime::RunPhysicsSteps() {
    Time& t = time_;
    const double step = t.fixedDeltaTime;
    // A zero step would reach fmod below and turn the accumulator into NaN.
    if (step <= 0.0) return;
    // Holds game time not yet simulated. With a step of 0.25 and a frame of 0.625, two steps run
    // and 0.125 waits for the next frame.
    fixedAccumulator_ += t.deltaTime;
    const float frameTime = t.time;
    const float frameDelta = t.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= step && steps < t.maximumPhysicsSteps) {
        fixedAccumulator_ -= step;
        ++steps;
        t.fixedTimeAsDouble += step;
        t.fixedTime = static_cast<float>(t.fixedTimeAsDouble);
        // Inside a step, game code reads the step's clock.
        t.time = t.fixedTime;
        t.deltaTime = t.fixedDeltaTime;
        scene_.RunFixedUpdate();
        physicsStep_.Run("physics step", t.fixedDeltaTime);
        contacts_.Run("contacts");
        routines_.ResumePhysicsStepWaiters();
    }
    // A frame too long for the step budget drops the backlog instead of snowballing.
    if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
    t.time = frameTime;
    t.deltaTime = frameDelta;
}

void Runtime::Step(float dt) {
    if (stepping_) throw std::logic_error("Runtime::Step called from inside a frame");
    stepping_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{stepping_};
    BeginFrame(dt);
    platformEvents_.Run("platform events");
    networkPoll_.Run("network poll");
    // RunPhase skips components that haven't started, so the waiting ones get Start here to take
    // part in this frame's physics steps.
    scene_.RunStarts();
    RunPhysicsSteps();
    scene_.RunStarts();
    scene_.RunUpdate();
    tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    delayedCalls_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    resources_.DeliverPending();
    routines_.ResumeFrameWaiters();
    scene_.RunLateUpdate();
    render_.Run("render");
    routines_.ResumeEndOfFrameWaiters();
    endOfFrame_.Run("end of frame");
    scene_.RunDueDestroys();
}

void Runtime::RunHeadless(std::int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (std::int64_t frame = 0; (maxFrames < 0 || frame < maxFrames) && !application_.QuitRequested();
         ++frame) {
        const auto begin = Clock::now();
        Step(std::chrono::duration<float>(begin - last).count());
        last = begin;
        const int fps = application_.IsPaused() ? kPausedFrameRate : application_.TargetFrameRate();
        // Counts from the frame's start: at 50 fps, a frame that worked for 15 ms sleeps about 5
        // ms. A rate of zero or below runs unpaced.
        if (fps > 0) std::this_thread::sleep_until(begin + std::chrono::duration<double>(1.0 / fps));
    }
    Shutdown();
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    // Set first, so a quit handler or OnDestroy hook that calls Shutdown again returns at once.
    shutDown_ = true;
    application_.RaiseQuit();
    // Comes before Save, so that what OnDestroy hooks write to the store is saved too.
    scene_.Clear();
    try {
        store_.Save();
    } catch (const std::exception& e) {
        // Logged rather than passed on: the destructor calls Shutdown, and an exception leaving it
        // would end the process.
        EngineLog::Error(std::string("[KeyValueStore] saving failed: ") + e.what());
    }
}

} // namespace Engine
