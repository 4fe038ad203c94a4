/*
 * Finds or creates a named parent under the engine root and records the handle of the well-known
 * ones when it creates them. GlobalMgr later destroys the manager parent through that handle.
 */
#include "framework/module/SingletonMono.h"

namespace Quillon {

Engine::Transform* Detail::SingletonParent(const std::string& name) {
    // The root must be alive here; Place checks it before calling.
    Engine::SceneObject& root = *AppObjConst::EngineSingletonGo;
    if (Engine::Transform* existing = root.GetTransform().Find(name)) return existing;
    Engine::SceneObject& child = root.GetScene().CreateObject(name, &root.GetTransform());
    if (name == AppObjConst::ManagerGoName) AppObjConst::ManagerGo = child.GetHandle();
    if (name == AppObjConst::DispatcherGoName) AppObjConst::DispatcherGo = child.GetHandle();
    if (name == AppObjConst::LoaderGoName) AppObjConst::LoaderGo = child.GetHandle();
    return &child.GetTransform();
}

} // namespace Quillon
