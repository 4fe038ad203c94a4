#pragma once
// A manager that lives as a scene-object singleton under "[Manager]".
#include "framework/module/IMgr.h"
#include "framework/module/SingletonMono.h"

namespace Quillon {

template <class T> class BaseMonoMgr : public SingletonMono<T>, public IMgr {
public:
    std::optional<std::string> ParentRootName() const override {
        return std::string(AppObjConst::ManagerGoName);
    }
    void Init() override {}
    void StartUp() override {}
    void DisposeBefore() override {}
    void Dispose() override {}
};

} // namespace Quillon
