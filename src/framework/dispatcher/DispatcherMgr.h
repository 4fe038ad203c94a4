#pragma once
#include "framework/module/BaseMgr.h"

namespace Quillon {

// Clears every dispatcher when the application closes, so restarted modules register afresh.
class DispatcherMgr : public BaseMgr<DispatcherMgr> {
public:
    static constexpr const char* TypeName = "DispatcherMgr";
    void Dispose() override;
};

} // namespace Quillon
