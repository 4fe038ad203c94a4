/*
 * Drives the loading of the registered tables. ParseAllConfig calls Init on each model, and each
 * loaded model reports back through OnOnceConfigComplete. The report that brings the count up to
 * the number of registered tables runs OnAllConfigComplete, still inside that model's Init.
 */
#include "framework/config/ConfigMgr.h"

#include <algorithm>

#include "framework/Exceptions.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/log/LogUtil.h"
#include "framework/module/ModuleMgr.h"

namespace Quillon {

void ConfigMgr::AddConfigVOModel(const std::string& configName, IVOModel& model) {
    auto same = [&](const auto& entry) { return entry.first == configName; };
    if (std::ranges::any_of(configVOModelDict, same))
        throw ArgumentException("An item with the same key has already been added. Key: " + configName);
    // Only the address is kept, so the model must stay alive while it is registered.
    configVOModelDict.emplace_back(configName, &model);
}

void ConfigMgr::ParseAllConfig() {
    LogUtil::LogFormat("[ConfigMgr]ConfigInternalVersion: {0} | ConfigServerVersion: {1}",
                       AppConst::ConfigInternalVersion.value_or(""),
                       AppConst::ConfigServerVersion.value_or(""));
    LogUtil::LogFormat("[ConfigMgr]Total Config Number:{0}", configVOModelDict.size());
    // With no tables there is no report to trigger completion, so it is run directly.
    if (configVOModelDict.empty()) {
        OnAllConfigComplete();
        return;
    }
    // An exception from Init ends the loop, and the remaining tables are not loaded.
    for (auto& [name, model] : configVOModelDict)
        model->Init();
}

void ConfigMgr::OnOnceConfigComplete() {
    ++completeConfigCount;
    // With three tables, the third report completes the set.
    if (completeConfigCount == static_cast<int>(configVOModelDict.size())) OnAllConfigComplete();
}

void ConfigMgr::OnAllConfigComplete() {
    LogUtil::Log("[ConfigMgr]Parse End");
    for (auto& [name, model] : configVOModelDict)
        model->ReleaseAsset();
    // Modules are told to read their data before the message goes out, so its listeners run after
    // that.
    ModuleMgr::Instance().ModuleReadData();
    AppDispatcher::Instance().Dispatch(AppMsg::System_ConfigInitComplete);
}

void ConfigMgr::DisposeAllConfig() {
    for (auto& [name, model] : configVOModelDict)
        model->Dispose();
}

void ConfigMgr::Dispose() {
    BaseMgr<ConfigMgr>::Dispose();
    // Needs the list, so it comes before the clear.
    DisposeAllConfig();
    configVOModelDict.clear();
    configVOModelDict.shrink_to_fit();
}

std::string ConfigMgr::ConfigAssetPath() {
    return "Data/Config/" + AppConst::ConfigInternalVersion.value_or("");
}

} // namespace Quillon
