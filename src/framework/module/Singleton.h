#pragma once
// Plain single instance, made by the default constructor on first request.
#include "framework/module/InstanceSlot.h"

namespace Quillon {

template <class T> class Singleton {
public:
    static T& Instance() {
        auto& slot = InstanceSlot<T>::current;
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }
    static bool HasInstance() noexcept { return InstanceSlot<T>::current != nullptr; }

    virtual ~Singleton() = default;
    // The next Instance() makes a fresh object.
    virtual void Dispose() { InstanceSlot<T>::Retire(); }
};

} // namespace Quillon
