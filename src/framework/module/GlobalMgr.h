#pragma once
// The manager registry: managers start in the order they were added and stop in the same order.
// No loop catches: an error leaves the loop at the manager that raised it.
#include <vector>

#include "framework/module/IMgr.h"
#include "framework/module/Singleton.h"

namespace Quillon {

class GlobalMgr : public Singleton<GlobalMgr> {
public:
    void AddMgr(IMgr& mgr);
    void StartUp();
    void DisposeAllMgr();
    void Dispose() override;

    const std::vector<IMgr*>& Managers() const noexcept { return mgrList; }

private:
    std::vector<IMgr*> mgrList;
};

} // namespace Quillon
