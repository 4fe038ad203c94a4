#pragma once

#include "engine/SmallFunction.h"
#include "engine/anim/Easing.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class TweenSystem;
struct TweenItem;

// Chainable reference to one running tween; harmless once the tween has ended.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenSystem* system, std::uint64_t id) : system(system), id(id) {}

    TweenRef& SetDelay(float seconds);
    TweenRef& SetEase(Ease ease);
    TweenRef& SetIgnoreTimeScale(bool ignore = true);
    TweenRef& OnUpdate(SmallFunction<void()> callback);
    TweenRef& OnComplete(SmallFunction<void()> callback);
    // The tween dies quietly (no completion) once this says its target is gone.
    TweenRef& SetTarget(SmallFunction<bool()> alive);
    TweenRef& SetId(int userId);

    bool IsActive() const;
    // Stops the tween; with complete it jumps to the end and runs its completion first.
    void Kill(bool complete = false);
    std::uint64_t Id() const { return id; }

private:
    TweenSystem* system = nullptr;
    std::uint64_t id = 0;
    TweenItem* Item() const;
};

// Runs tweens and delayed calls: each a duration after a delay, an eased progress handed to
// an apply function, and update and completion callbacks. Callbacks are kept in place and ended
// tweens are recycled, so a warm system starts and finishes tweens without heap allocation.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    TweenRef Start(float duration, SmallFunction<void(float eased)> apply);
    // As Start, with the eased progress mapped onto from..to (exactly `to` from progress 1 on).
    TweenRef Start(float duration, float from, float to, SmallFunction<void(float value)> apply);
    void Update(float deltaTime, float unscaledDeltaTime);
    void Kill(std::uint64_t id, bool complete = false);
    // Kills every tween with this user id (SetId); returns how many.
    int KillById(int userId, bool complete = false);
    void KillAll(bool complete = false);
    size_t Count() const;

    // The game's two facilities, owned by the running Runtime: tweens, and delayed calls (kept
    // apart so that killing all tweens leaves pending calls alone). Both advance once per frame,
    // right after Update; a new Runtime starts them empty. Throws std::logic_error without one.
    static TweenSystem& Tweens();
    static TweenSystem& DelayedCalls();

private:
    friend class TweenRef;
    std::vector<std::unique_ptr<TweenItem>> items;
    std::vector<std::unique_ptr<TweenItem>> spare; // ended tweens, cleared, for reuse
    std::uint64_t nextId = 1;
    TweenItem* Find(std::uint64_t id);
    void Finish(TweenItem& item);
    void Recycle();
};

// Calls a function once after a delay (game time unless ignoreTimeScale).
TweenRef DelayedCall(float delay, SmallFunction<void()> callback, bool ignoreTimeScale = false);

} // namespace Engine
