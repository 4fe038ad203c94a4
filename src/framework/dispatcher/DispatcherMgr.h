#pragma once
#include <functional>
#include <map>
#include <string>

#include "framework/module/BaseMgr.h"

namespace Quillon {

// Clears every dispatcher when the application closes, so restarted modules register afresh.
// Dispatchers of the pieces above the framework (the server-message dispatcher) join through a
// clear hook that their owner installs.
class DispatcherMgr : public BaseMgr<DispatcherMgr> {
public:
    static constexpr const char* TypeName = "DispatcherMgr";
    void Dispose() override;

    // One hook per owner name: installing again replaces it. The hooks run after the framework's
    // own dispatchers are cleared, in name order.
    static void AddClearHook(const std::string& owner, std::function<void()> clear);

private:
    static std::map<std::string, std::function<void()>>& ClearHooks();
};

} // namespace Quillon
