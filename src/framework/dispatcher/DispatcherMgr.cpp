#include "framework/dispatcher/DispatcherMgr.h"

#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/GamePlayDispatcher.h"
#include "framework/dispatcher/MainThreadDispatcher.h"
#include "framework/dispatcher/ModelDispatcher.h"

namespace Quillon {

// The preference dispatchers keep their listeners. The server-message dispatcher joins this
// list, last, when the transport brings it.
void DispatcherMgr::Dispose() {
    AppDispatcher::Instance().Clear();
    if (ChannelDispatcher::HasInstance()) ChannelDispatcher::Instance()->Clear();
    CtrlDispatcher::Instance().Clear();
    GamePlayDispatcher::Instance().Clear();
    if (MainThreadDispatcher::HasInstance()) MainThreadDispatcher::Instance()->Clear();
    ModelDispatcher::Instance().Clear();
    BaseMgr<DispatcherMgr>::Dispose();
}

} // namespace Quillon
