/*
 * Connects a component to its scene through object_, so these calls need that pointer to be set
 * first. Routine calls are passed on to the scene's scheduler, while routines_ records which slots
 * belong to this component.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/EngineLog.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"

namespace Engine {

Component::~Component() {
    // Runs before the members are torn down, so handles already read as dead while that happens;
    // the Lifetime base would clear the flag only afterwards.
    MarkDestroyed();
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

Scene& Component::GetScene() const {
    return object_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the sync, because SyncComponent is given only the component and no separate
    // flag.
    enabled_ = enabled;
    object_->GetScene().SyncComponent(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; on failure the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return object_->GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle.Valid()) return;
    // Only this component's own routines.
    for (std::uint32_t slot : routines_)
        if (slot == handle.slot) {
            object_->GetScene().Routines().Stop(handle);
            return;
        }
}

void Component::StopAllRoutines() {
    object_->GetScene().Routines().StopAll(*this);
}

void Detail::ReportHookException(const Component& component, const char* hook, const char* what) noexcept {
    try {
        EngineLog::Exception(what, "in " + component.TypeName() + "." + hook + " on \"" +
                                       component.GameObject().Name() + "\"");
    } catch (...) {
        // Out of memory while reporting: nothing sensible is left to do.
    }
}

} // namespace Engine
