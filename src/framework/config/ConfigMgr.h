#pragma once
// Registers the table models and parses them all, in registration order, from the one
// configuration document. Everything runs synchronously: when ParseAllConfig() returns, every
// table is loaded and the completion has been announced (or the failure has been raised).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/config/IVOModel.h"
#include "framework/module/BaseMgr.h"

namespace Quillon {

class ConfigMgr : public BaseMgr<ConfigMgr> {
public:
    // A second model under a name already registered is an error.
    void AddConfigVOModel(const std::string& configName, IVOModel& model);
    void ParseAllConfig();
    void OnOnceConfigComplete();
    void DisposeAllConfig();
    void Dispose() override;

    std::size_t ConfigCount() const noexcept { return configVOModelDict.size(); }
    int CompleteConfigCount() const noexcept { return completeConfigCount; }

    // The packaged asset of the document: "Data/Config/" + the internal configuration version.
    static std::string ConfigAssetPath();

private:
    void OnAllConfigComplete();

    // In registration order; a handful of tables, so a list serves as the map.
    std::vector<std::pair<std::string, IVOModel*>> configVOModelDict;
    int completeConfigCount = 0;
};

} // namespace Quillon
