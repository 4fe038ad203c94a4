/*
 * Takes the registered managers through start and stop in whole passes, so every Init has finished
 * before the first StartUp, and every DisposeBefore before the first Dispose. The list only
 * borrows its pointers.
 */
#include "framework/module/GlobalMgr.h"

#include <algorithm>

#include "engine/Scene.h"
#include "framework/launch/AppObjConst.h"
#include "framework/log/LogUtil.h"

namespace Quillon {

void GlobalMgr::AddMgr(IMgr& mgr) {
    // A manager added twice is kept once, at its first position.
    if (std::find(mgrList.begin(), mgrList.end(), &mgr) == mgrList.end()) mgrList.push_back(&mgr);
}

void GlobalMgr::StartUp() {
    LogUtil::Log("[GlobalMgr]StartUp Start");
    // Hooks must not call AddMgr: growing the vector would invalidate this loop.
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
    // The scene-object managers go with their "[Manager]" object.
    if (Engine::SceneObject* managers = AppObjConst::ManagerGo.get()) Engine::Destroy(*managers);
    // Cleared last, because both loops above still need the pointers.
    mgrList.clear();
}

void GlobalMgr::Dispose() {
    mgrList.clear();
    Singleton<GlobalMgr>::Dispose();
}

} // namespace Quillon
