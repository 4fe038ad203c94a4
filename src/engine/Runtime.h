#pragma once
// The engine's main loop and the owner of its services. One frame, in this order:
//   platform events -> network poll -> physics steps (each: FixedUpdate, simulation, contacts,
//   routines waiting for the step) -> Start of new components -> Update -> tweens and delayed
//   calls -> asset deliveries and routines waiting on time, the next frame or a condition ->
//   LateUpdate -> render -> routines waiting for the end of the frame -> end-of-frame hooks ->
//   destroys due this frame.
// Other layers plug in through the stage hooks (window events, network, physics, rendering).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/HookList.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "engine/Time.h"
#include "engine/anim/TweenSystem.h"

namespace Engine {

struct RuntimeOptions {
    std::filesystem::path dataPath;   // writable; created when missing
    std::filesystem::path assetsPath; // packaged, read-only
    IClock* clock = nullptr;          // observed; nullptr keeps the current clock
};

class Runtime {
public:
    // Frames a second while the application is paused: enough to notice the window coming back.
    static constexpr int kPausedFrameRate = 10;

    explicit Runtime(const RuntimeOptions& options); // throws std::logic_error if one exists
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current(); // throws std::logic_error when there is none
    static bool Exists();

    // Runs exactly one frame that took `dt` seconds of real time.
    void Step(float dt);
    // Real-time loop paced to the target frame rate, until quit is requested or `maxFrames`
    // frames have run (maxFrames < 0: no limit). Ends with Shutdown.
    void RunHeadless(std::int64_t maxFrames = -1);
    void RequestQuit() { application_.Quit(); }
    // Raises quit, destroys the scene and saves the store. Runs once; the destructor calls it.
    void Shutdown();

    Scene& GetScene() { return scene_; }
    Time& GetTime() { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    KeyValueStore& Store() { return store_; }
    Resources& GetResources() { return resources_; }
    Application& GetApplication() { return application_; }
    IClock& GetClock() { return Clock::Current(); }
    // The tween and delayed-call drivers: owned here, not by a scene object, so that nothing a
    // scene reload or a restart destroys can take pending calls with it.
    TweenSystem& Tweens() { return tweens_; }
    TweenSystem& DelayedCalls() { return delayedCalls_; }

    HookId AddPlatformEventsHook(std::function<void()> hook) { return platformEvents_.Add(std::move(hook)); }
    HookId AddNetworkPollHook(std::function<void()> hook) { return networkPoll_.Add(std::move(hook)); }
    // Per physics step, after FixedUpdate: advance the simulation by `fixedDeltaTime`.
    HookId AddPhysicsStepHook(std::function<void(float fixedDeltaTime)> hook) {
        return physicsStep_.Add(std::move(hook));
    }
    // Per physics step, after the simulation: deliver contact hooks.
    HookId AddContactsHook(std::function<void()> hook) { return contacts_.Add(std::move(hook)); }
    HookId AddRenderHook(std::function<void()> hook) { return render_.Add(std::move(hook)); }
    HookId AddEndOfFrameHook(std::function<void()> hook) { return endOfFrame_.Add(std::move(hook)); }
    void RemoveHook(HookId id);
    // Removes the hook when the returned object goes away (a no-op once this runtime is gone,
    // since hook ids are never reused).
    [[nodiscard]] Subscription Scoped(HookId id);

private:
    void BeginFrame(float dt);
    void RunPhysicsSteps();

    bool ownsClockSlot_;
    Application application_;
    KeyValueStore store_;
    Time time_;
    Resources resources_;
    TweenSystem tweens_;
    TweenSystem delayedCalls_;
    RoutineScheduler routines_; // declared before the scene: the scene stops routines as it dies
    Scene scene_;
    double fixedAccumulator_ = 0.0;
    bool shutDown_ = false;
    bool stepping_ = false;
    HookList<> platformEvents_;
    HookList<> networkPoll_;
    HookList<float> physicsStep_;
    HookList<> contacts_;
    HookList<> render_;
    HookList<> endOfFrame_;
};

} // namespace Engine
