#pragma once
// Plain manager: made on first Instance request (constructor, then New()).
#include "framework/module/IMgr.h"
#include "framework/module/InstanceSlot.h"

namespace Quillon {

template <class T> class BaseMgr : public IMgr {
public:
    static T& Instance() {
        auto& slot = InstanceSlot<T>::current;
        if (!slot) {
            slot = std::make_unique<T>();
            slot->New();
        }
        return *slot;
    }
    static bool HasInstance() noexcept { return InstanceSlot<T>::current != nullptr; }

    virtual void New() {}
    void Init() override {}
    void StartUp() override {}
    void DisposeBefore() override {}
    // The next Instance() makes a fresh manager.
    void Dispose() override { InstanceSlot<T>::Retire(); }
};

} // namespace Quillon
