/*
 * Keeps models and controllers in vectors of name and owner pairs, searched linearly, so that bulk
 * operations follow registration order. Modules that are replaced or disposed move to the retired
 * lists instead of being freed, which keeps outstanding pointers to them valid.
 */
#include "framework/module/ModuleMgr.h"

#include <algorithm>

#include "framework/log/LogUtil.h"

namespace Quillon {

namespace {

// Stores a module under its name. A duplicate name takes over the old entry's position, and the
// old module is retired without its Dispose being called. The module must not be null.
template <class M, class D>
M& Put(D& dict, std::vector<std::unique_ptr<M>>& retired, const std::string& name,
       std::unique_ptr<M> module) {
    M& ref = *module;
    auto it = std::find_if(dict.begin(), dict.end(), [&](auto& e) { return e.first == name; });
    if (it != dict.end()) {
        retired.push_back(std::move(it->second));
        it->second = std::move(module);
    } else {
        dict.emplace_back(name, std::move(module));
    }
    return ref;
}

// Gives a borrowed pointer, or null when the name is unknown.
template <class D> auto* Find(const D& dict, const std::string& name) {
    auto it = std::find_if(dict.begin(), dict.end(), [&](auto& e) { return e.first == name; });
    return it == dict.end() ? nullptr : it->second.get();
}

} // namespace

BaseModel& ModuleMgr::AddModel(const std::string& modelName, std::unique_ptr<BaseModel> model) {
    model->modelName = modelName;
    return Put(modelDict, retiredModels, modelName, std::move(model));
}

BaseCtrl& ModuleMgr::AddCtrl(const std::string& ctrlName, std::unique_ptr<BaseCtrl> ctrl) {
    ctrl->ctrlName = ctrlName;
    return Put(ctrlDict, retiredCtrls, ctrlName, std::move(ctrl));
}

// A miss writes an error line even when information logging is off, so this is not a quiet way to
// test for a model.
BaseModel* ModuleMgr::GetModel(const std::string& modelName) const {
    BaseModel* model = Find(modelDict, modelName);
    if (!model) LogUtil::LogError("[ModuleManager]No Have This Model " + modelName);
    return model;
}

BaseCtrl* ModuleMgr::GetCtrl(const std::string& ctrlName) const {
    BaseCtrl* ctrl = Find(ctrlDict, ctrlName);
    if (!ctrl) LogUtil::LogError("[ModuleManager]No Have This Ctrl " + ctrlName);
    return ctrl;
}

void ModuleMgr::ResetModel(const std::string& modelName) {
    if (BaseModel* model = GetModel(modelName)) model->Reset();
}

void ModuleMgr::ResetAllModel() {
    for (auto& [name, model] : modelDict)
        model->Reset();
}

void ModuleMgr::ModuleReadData() {
    for (auto& [name, model] : modelDict)
        model->ReadData();
}

// Works in two passes so that a model's hooks can still find the other models by name while they
// are being disposed. Moving the owners out leaves null entries, which the final clear removes.
void ModuleMgr::DisposeAllModel() {
    for (auto& [name, model] : modelDict)
        model->Dispose();
    for (auto& [name, model] : modelDict)
        retiredModels.push_back(std::move(model));
    modelDict.clear();
}

void ModuleMgr::DisposeAllCtrl() {
    for (auto& [name, ctrl] : ctrlDict)
        ctrl->Dispose();
    for (auto& [name, ctrl] : ctrlDict)
        retiredCtrls.push_back(std::move(ctrl));
    ctrlDict.clear();
}

// Models go first, so controllers are still registered while models shut down. By the time
// controllers are disposed the model list is empty, and GetModel returns null and logs an error.
void ModuleMgr::DisposeAllModule() {
    DisposeAllModel();
    DisposeAllCtrl();
}

} // namespace Quillon
