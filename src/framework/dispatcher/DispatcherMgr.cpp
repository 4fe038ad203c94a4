#include "framework/dispatcher/DispatcherMgr.h"

#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/GamePlayDispatcher.h"
#include "framework/dispatcher/MainThreadDispatcher.h"
#include "framework/dispatcher/ModelDispatcher.h"
#include "net/WSNetDispatcher.h"

namespace Quillon {

// The preference dispatchers keep their listeners; a restart would otherwise call every server
// message listener once per run so far.
void DispatcherMgr::Dispose() {
    AppDispatcher::Instance().Clear();
    if (ChannelDispatcher::HasInstance()) ChannelDispatcher::Instance()->Clear();
    CtrlDispatcher::Instance().Clear();
    GamePlayDispatcher::Instance().Clear();
    if (MainThreadDispatcher::HasInstance()) MainThreadDispatcher::Instance()->Clear();
    ModelDispatcher::Instance().Clear();
    if (WSNetDispatcher::HasInstance()) WSNetDispatcher::Instance()->Clear();
    BaseMgr<DispatcherMgr>::Dispose();
}

} // namespace Quillon
