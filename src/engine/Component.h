#pragma once
// Behaviour attached to a SceneObject. The scene calls the hooks in this order: Awake when the
// component first exists on an active object, OnEnable whenever it becomes enabled and active,
// Start once before its first Update, then FixedUpdate (per physics step), Update and LateUpdate
// each frame, OnDisable when it stops being enabled and active, OnDestroy when it is destroyed.
// An exception escaping a hook is logged at level Exception; the frame carries on.
//
// Override hooks as public members: the scene only visits the per-frame lists of the hooks a
// type overrides, which keeps frames over thousands of idle components cheap.
#include <any>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace Engine {

class SceneObject;
class Transform;
class Scene;
struct PointerEvent; // completed by the input layer
struct ContactInfo;  // completed by the physics layer

class Component : public Lifetime {
public:
    Component() = default;
    virtual ~Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnMessage(const std::string& name, const std::any& arg) {
        (void)name;
        (void)arg;
    }
    virtual void OnAnimationEvent(const std::string& name) { (void)name; }
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    // Contacts of this object's colliders (or of colliders on its body) that began or ended in
    // the last physics step; only components overriding one of them are asked.
    virtual void OnContactBegin(ContactInfo&) {}
    virtual void OnContactEnd(ContactInfo&) {}

    SceneObject& GameObject() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return active_; }
    Handle<Component> GetHandle() { return Handle<Component>(*this); }
    // The dynamic type's readable name, for log lines.
    std::string TypeName() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Which per-frame hooks a component type overrides, as a bit set of Phase values.
    enum Phase : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kContacts = 8 };
    template <class T> static constexpr std::uint8_t PhasesOf();

private:
    friend class Scene;
    friend class SceneObject;
    friend class RoutineScheduler;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool active_ = false; // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::uint8_t phases_ = 0;
    std::uint32_t phaseIndex_[3] = {0, 0, 0};
    std::vector<std::uint32_t> routines_; // scheduler slots owned by this component
};

namespace Detail {
// The type of &T::Hook names the class that declares it: inherited from Component means "not
// overridden". Anything we cannot see (private, overloaded) counts as overridden.
#define PINVALE_ENGINE_OVERRIDES(Hook)                                                                       \
    template <class T> constexpr bool Overrides##Hook() {                                                    \
        if constexpr (requires { &T::Hook; })                                                                \
            return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>;                               \
        else                                                                                                 \
            return true;                                                                                     \
    }
PINVALE_ENGINE_OVERRIDES(FixedUpdate)
PINVALE_ENGINE_OVERRIDES(Update)
PINVALE_ENGINE_OVERRIDES(LateUpdate)
#undef PINVALE_ENGINE_OVERRIDES

template <class T> constexpr bool OverridesContacts() {
    using Hook = void (Component::*)(ContactInfo&);
    if constexpr (
        requires { &T::OnContactBegin; } && requires { &T::OnContactEnd; })
        return !std::is_same_v<decltype(&T::OnContactBegin), Hook> ||
               !std::is_same_v<decltype(&T::OnContactEnd), Hook>;
    else
        return true;
}

void ReportHookException(const Component& component, const char* hook, const char* what) noexcept;
} // namespace Detail

template <class T> constexpr std::uint8_t Component::PhasesOf() {
    return static_cast<std::uint8_t>((Detail::OverridesFixedUpdate<T>() ? kFixedUpdate : 0) |
                                     (Detail::OverridesUpdate<T>() ? kUpdate : 0) |
                                     (Detail::OverridesLateUpdate<T>() ? kLateUpdate : 0) |
                                     (Detail::OverridesContacts<T>() ? kContacts : 0));
}

// Calls one hook of `component`, logging (not propagating) what escapes it. Layers that deliver
// their own hooks (pointer, contact, animation events) call through here too.
template <class F> void CallHook(Component& component, const char* hook, F&& call) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        Detail::ReportHookException(component, hook, e.what());
    } catch (...) {
        Detail::ReportHookException(component, hook, "unknown exception");
    }
}

} // namespace Engine

#include "engine/SceneObject.h"
