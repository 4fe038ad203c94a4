#include "framework/module/GlobalMgr.h"

#include <algorithm>

#include "framework/log/LogUtil.h"

namespace Quillon {

void GlobalMgr::AddMgr(IMgr& mgr) {
    if (std::find(mgrList.begin(), mgrList.end(), &mgr) == mgrList.end()) mgrList.push_back(&mgr);
}

void GlobalMgr::StartUp() {
    LogUtil::Log("[GlobalMgr]StartUp Start");
    for (IMgr* mgr : mgrList)
        mgr->Init();
    for (IMgr* mgr : mgrList)
        mgr->StartUp();
    LogUtil::Log("[GlobalMgr]StartUp End");
}

void GlobalMgr::DisposeAllMgr() {
    for (IMgr* mgr : mgrList)
        mgr->DisposeBefore();
    for (IMgr* mgr : mgrList)
        mgr->Dispose();
    if (DestroyManagerRoot) DestroyManagerRoot();
    mgrList.clear();
}

void GlobalMgr::Dispose() {
    mgrList.clear();
    Singleton<GlobalMgr>::Dispose();
}

} // namespace Quillon
