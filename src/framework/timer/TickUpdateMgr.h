#pragma once
// Per-frame, after-frame and physics-step callbacks in five priority slots per kind, plus a plain
// per-frame list.
#include <array>
#include <vector>

#include "engine/HookList.h"
#include "framework/Delegate.h"
#include "framework/module/BaseMonoMgr.h"

namespace Quillon {

enum class TickUpdateType { PerFrame = 1, AfterFrame = 2, PhysicsStep = 3 };

class TickUpdateMgr : public BaseMonoMgr<TickUpdateMgr> {
public:
    static constexpr const char* TypeName = "TickUpdateMgr";
    static constexpr int MaxPerFramePriority = 5;
    static constexpr int MaxAfterFramePriority = 5;
    static constexpr int MaxPhysicsStepPriority = 5;

    using Action = Delegate<void()>;

    void AddUpdate(const Action& action) { generalList.push_back(action); }
    void RemoveUpdate(const Action& action);
    // Priority is clamped to 0-4; another type is rejected with an error.
    void Add(const Action& action, TickUpdateType type, int priority);
    void Remove(const Action& action, TickUpdateType type, int priority);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    using Slots = std::array<std::vector<Action>*, 5>;

    Slots* SlotsOf(TickUpdateType type);
    void RunSlots(Slots& slots);

    std::vector<Action> generalList;
    Slots perFrame{};
    Slots afterFrame{};
    Slots physicsStep{};
    Engine::HookId endOfFrameHook = 0;
};

} // namespace Quillon
