/*
 * Copies each ProtoCatalogue entry, a name with its factory, into the WSNetMgr singleton, client
 * messages before server ones, and in a separate step puts the heartbeat name of each direction on
 * that manager's log-ignore lists.
 */
#include "net/WSNetMgrRegister.h"

#include "net/WSNetMgr.h"
#include "net/protocol/ProtoCatalogue.h"
#include "net/protocol/WSNetMsg.h"

namespace Quillon {

using namespace ProjectApp::Protocol;

void WSNetMgrRegister::AutoRegisterProtoType() {
    WSNetMgr& mgr = WSNetMgr::Instance();
    for (const auto& e : ProtoCatalogue::C2S())
        mgr.RegisterC2SProtoType(e.name, e.factory);
    for (const auto& e : ProtoCatalogue::S2C())
        mgr.RegisterS2CProtoType(e.name, e.factory);
}

void WSNetMgrRegister::RegisterProtoLogIgnore() {
    WSNetMgr& mgr = WSNetMgr::Instance();
    mgr.RegisterC2SProtoLogIgnore(WSNetMsg::C2S_heartbeat);
    mgr.RegisterS2CProtoLogIgnore(WSNetMsg::S2C_heartbeat);
}

} // namespace Quillon
