#pragma once
// Registry of controllers and models by name, iterated in registration order.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/module/BaseCtrl.h"
#include "framework/module/BaseMgr.h"
#include "framework/module/BaseModel.h"

namespace Quillon {

class ModuleMgr : public BaseMgr<ModuleMgr> {
public:
    static constexpr const char* TypeName = "ModuleMgr";

    BaseModel& AddModel(const std::string& modelName, std::unique_ptr<BaseModel> model);
    BaseCtrl& AddCtrl(const std::string& ctrlName, std::unique_ptr<BaseCtrl> ctrl);
    BaseModel* GetModel(const std::string& modelName) const;
    BaseCtrl* GetCtrl(const std::string& ctrlName) const;
    template <class T> T* GetModel(const std::string& modelName) const {
        return dynamic_cast<T*>(GetModel(modelName));
    }

    void ResetModel(const std::string& modelName);
    void ResetAllModel();
    void ModuleReadData();
    void DisposeAllModel();
    void DisposeAllCtrl();
    void DisposeAllModule();

    std::size_t ModelCount() const noexcept { return modelDict.size(); }
    std::size_t CtrlCount() const noexcept { return ctrlDict.size(); }

private:
    template <class M> using Dict = std::vector<std::pair<std::string, std::unique_ptr<M>>>;

    Dict<BaseModel> modelDict;
    Dict<BaseCtrl> ctrlDict;
    // Replaced and disposed modules may still be reached through listeners or a running hook;
    // they live as long as this registry.
    std::vector<std::unique_ptr<BaseModel>> retiredModels;
    std::vector<std::unique_ptr<BaseCtrl>> retiredCtrls;
};

} // namespace Quillon
