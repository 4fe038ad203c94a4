#pragma once
// A process-wide immediate dispatcher per concrete class T, created on first use.
#include "framework/dispatcher/Dispatcher.h"
#include "framework/module/InstanceSlot.h"

namespace Quillon {

template <class T, class Msg, class Param = std::any> class BaseDispatcher : public Dispatcher<Msg, Param> {
public:
    static T& Instance() {
        auto& slot = InstanceSlot<T>::current;
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }

    // The next Instance() is a fresh dispatcher.
    void Dispose() {
        this->Clear();
        InstanceSlot<T>::Retire();
    }
};

} // namespace Quillon
