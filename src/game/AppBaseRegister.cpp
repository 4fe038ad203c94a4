#include "game/AppBaseRegister.h"

#include "channel/ChannelMgr.h"
#include "framework/config/ConfigMgr.h"
#include "framework/dispatcher/DispatcherMgr.h"
#include "framework/launch/VersionMgr.h"
#include "framework/log/LogMgr.h"
#include "framework/module/GlobalMgr.h"
#include "framework/module/ModuleMgr.h"
#include "framework/time/DateTimeMgr.h"
#include "framework/timer/RoutineMgr.h"
#include "framework/timer/TickUpdateMgr.h"
#include "framework/timer/TimerMgr.h"
#include "game/ConfigMgrRegister.h"
#include "game/ModuleMgrRegister.h"
#include "net/HttpMgr.h"
#include "net/WSNetMgr.h"
#include "net/WSNetMgrRegister.h"
#include "resources/BundleMgr.h"
#include "resources/ResMgr.h"
#include "services/PreferencesMgr.h"

namespace ProjectApp {

// The start order is a contract: each manager keeps its place in this table, and the managers
// still to come are added at their numbers.
//   1 BundleMgr   2 ConfigMgr   3 DateTimeMgr   4 DispatcherMgr   5 LogMgr   6 ModuleMgr
//   7 ResMgr      8 VersionMgr  9 WSNetMgr     10 RoutineMgr     11 HttpMgr 12 TickUpdateMgr
//  13 TimerMgr   14 ChannelMgr 15 PreferencesMgr
void AppBaseRegister::RegisterManager() {
    using namespace Quillon;
    GlobalMgr& global = GlobalMgr::Instance();
    global.AddMgr(BundleMgr::Instance());      // 1
    global.AddMgr(ConfigMgr::Instance());      // 2
    global.AddMgr(DateTimeMgr::Instance());    // 3
    global.AddMgr(DispatcherMgr::Instance());  // 4
    global.AddMgr(LogMgr::Instance());         // 5
    global.AddMgr(ModuleMgr::Instance());      // 6
    global.AddMgr(ResMgr::Instance());         // 7
    global.AddMgr(VersionMgr::Instance());     // 8
    global.AddMgr(WSNetMgr::Instance());       // 9
    global.AddMgr(*RoutineMgr::Instance());    // 10
    global.AddMgr(*HttpMgr::Instance());       // 11
    global.AddMgr(*TickUpdateMgr::Instance()); // 12
    global.AddMgr(*TimerMgr::Instance());      // 13
    global.AddMgr(ChannelMgr::Instance());     // 14
    global.AddMgr(PreferencesMgr::Instance()); // 15
}

void AppBaseRegister::AutoRegister() {
    ConfigMgrRegister::AutoRegisterConfig();
    Quillon::WSNetMgrRegister::AutoRegisterProtoType();
    ModuleMgrRegister::AutoRegisterModel();
    ModuleMgrRegister::AutoRegisterCtrl();
}

} // namespace ProjectApp
