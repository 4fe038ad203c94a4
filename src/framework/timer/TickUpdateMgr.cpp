/*
 * Calls registered actions per frame, at the end of the frame and on physics steps. Each of these
 * moments has its own slots indexed by priority and run from index 0 upward; their lists are
 * borrowed from ListPool on first use and returned once empty. Update runs the general list before
 * the per-frame slots, while the hook set in Awake runs the end-of-frame ones.
 */
#include "framework/timer/TickUpdateMgr.h"

#include <algorithm>
#include <exception>

#include "engine/Runtime.h"
#include "framework/log/LogUtil.h"
#include "framework/pool/ListPool.h"

namespace Quillon {

// Drops the first equal entry only, so an action listed twice needs two calls.
void TickUpdateMgr::RemoveUpdate(const Action& action) {
    auto it = std::find(generalList.begin(), generalList.end(), action);
    if (it != generalList.end()) generalList.erase(it);
}

TickUpdateMgr::Slots* TickUpdateMgr::SlotsOf(TickUpdateType type) {
    switch (type) {
    case TickUpdateType::PerFrame:
        return &perFrame;
    case TickUpdateType::AfterFrame:
        return &afterFrame;
    case TickUpdateType::PhysicsStep:
        return &physicsStep;
    }
    LogUtil::LogErrorFormat("[TickUpdateMgr]Unknown TickUpdateType {0}", static_cast<int>(type));
    return nullptr;
}

void TickUpdateMgr::Add(const Action& action, TickUpdateType type, int priority) {
    Slots* slots = SlotsOf(type);
    if (!slots) return;
    // Out-of-range priorities are clamped: 7 lands in slot 4 and -1 in slot 0. The reference to
    // the pointer lets the new list be stored in the slot itself.
    auto*& list = (*slots)[std::clamp(priority, 0, 4)];
    if (!list) list = ListPool<Action>::Get();
    list->push_back(action);
}

void TickUpdateMgr::Remove(const Action& action, TickUpdateType type, int priority) {
    Slots* slots = SlotsOf(type);
    if (!slots) return;
    // The priority must lead to the same slot as in Add, since the other slots are not searched.
    auto*& list = (*slots)[std::clamp(priority, 0, 4)];
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), action);
    if (it != list->end()) list->erase(it);
    if (list->empty()) {
        ListPool<Action>::Release(list);
        list = nullptr;
    }
}

void TickUpdateMgr::RunSlots(Slots& slots) {
    for (auto* list : slots) {
        if (!list) continue;
        // A copy, so that callbacks may add and remove.
        std::vector<Action>* copy = ListPool<Action>::Get();
        copy->assign(list->begin(), list->end());
        for (const Action& action : *copy) {
            // Caught per action, so one that throws a std::exception does not keep the rest from
            // running.
            try {
                action();
            } catch (const std::exception& e) {
                LogUtil::LogError(e);
            }
        }
        ListPool<Action>::Release(copy);
    }
}

void TickUpdateMgr::Awake() {
    BaseMonoMgr<TickUpdateMgr>::Awake();
    endOfFrameHook = Engine::Runtime::Current().AddEndOfFrameHook([this] { RunSlots(afterFrame); });
}

void TickUpdateMgr::OnDestroy() {
    // The engine may already be gone at this point, so Current is asked for only while it exists.
    if (endOfFrameHook && Engine::Runtime::Exists()) Engine::Runtime::Current().RemoveHook(endOfFrameHook);
    endOfFrameHook = 0;
    for (Slots* slots : {&perFrame, &afterFrame, &physicsStep})
        for (auto*& list : *slots)
            if (list) {
                ListPool<Action>::Release(list);
                list = nullptr;
            }
    BaseMonoMgr<TickUpdateMgr>::OnDestroy();
}

// An error of a general-list callback ends this frame's tick.
void TickUpdateMgr::Update() {
    // Walks a copy, so a callback may change generalList without upsetting the loop.
    const std::vector<Action> general = generalList;
    for (const Action& action : general)
        action();
    RunSlots(perFrame);
}

void TickUpdateMgr::FixedUpdate() {
    RunSlots(physicsStep);
}

} // namespace Quillon
