#pragma once
// Owns every SceneObject and drives the component hooks. Destruction is deferred to the end of
// the frame (and past its delay in game time) so that nothing vanishes under a running hook.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace Engine {

class RoutineScheduler;
struct Time;

class Scene {
public:
    Scene(RoutineScheduler& routines, const Time& time);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The new object is active and placed last among its siblings.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // First active object with that name, roots first, then breadth first.
    SceneObject* Find(std::string_view name) const;
    // Active object by path from a root ("Preset/Floor"); with `includeInactive`, an inactive one
    // when no root of that name holds an active one.
    SceneObject* FindPath(std::string_view path, bool includeInactive = false) const;

    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Marks the object's whole root tree to survive Reload.
    void KeepAcrossLoads(SceneObject& object);
    // Destroys, at the end of this frame, every root tree not kept across loads.
    void Reload();
    // Destroys everything now (shutdown).
    void Clear();

    const std::vector<Transform*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    RoutineScheduler& Routines() const { return routines_; }

    // Frame stages, called by the Runtime.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDueDestroys();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct PhaseList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    struct PendingDestroy {
        Handle<SceneObject> object;
        Handle<Component> component;
        double due;
    };

    void Register(Component& component);
    void Unregister(Component& component);
    void SyncComponent(Component& component);
    void RefreshActive(SceneObject& object);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void DropPendingStart(Component& component);
    template <auto Hook> void RunPhase(PhaseList& list, const char* name);
    void Compact(PhaseList& list, int index);

    RoutineScheduler& routines_;
    const Time& time_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    PhaseList phases_[3]; // FixedUpdate, Update, LateUpdate
    std::vector<Component*> pendingStarts_;
    std::vector<Transform*> refreshStack_; // RefreshActive's walk
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<PendingDestroy> destroyScratch_;
};

// Shorthands for the scene that owns the target.
inline void Destroy(SceneObject& object, float delay = 0.0f) {
    object.GetScene().Destroy(object, delay);
}
inline void Destroy(Component& component, float delay = 0.0f) {
    component.GetScene().Destroy(component, delay);
}

} // namespace Engine
