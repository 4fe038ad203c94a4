/*
 * Empties the framework's dispatchers, then runs the installed clear hooks, and only then lets the
 * base manager dispose itself. Dispatcher objects stay alive; just their listeners and queued
 * messages go.
 */
#include "framework/dispatcher/DispatcherMgr.h"

#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/GamePlayDispatcher.h"
#include "framework/dispatcher/MainThreadDispatcher.h"
#include "framework/dispatcher/ModelDispatcher.h"

namespace Quillon {

// A function-local static is built on first use, so a hook can be installed even during static
// initialisation.
std::map<std::string, std::function<void()>>& DispatcherMgr::ClearHooks() {
    static std::map<std::string, std::function<void()>> hooks;
    return hooks;
}

void DispatcherMgr::AddClearHook(const std::string& owner, std::function<void()> clear) {
    ClearHooks()[owner] = std::move(clear);
}

// The preference dispatchers keep their listeners; a restart would otherwise call every server
// message listener once per run so far.
void DispatcherMgr::Dispose() {
    AppDispatcher::Instance().Clear();
    // Checked first because Instance() on the main thread would create a dispatcher merely to
    // clear it.
    if (ChannelDispatcher::HasInstance()) ChannelDispatcher::Instance()->Clear();
    CtrlDispatcher::Instance().Clear();
    GamePlayDispatcher::Instance().Clear();
    if (MainThreadDispatcher::HasInstance()) MainThreadDispatcher::Instance()->Clear();
    ModelDispatcher::Instance().Clear();
    // Hooks stay installed afterwards, so a later Dispose runs them again.
    for (const auto& [owner, clear] : ClearHooks())
        clear();
    BaseMgr<DispatcherMgr>::Dispose();
}

} // namespace Quillon
