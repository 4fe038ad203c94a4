#pragma once
// The bundle-mode manager. This game registers it first among the managers but never initialises
// it: every load goes through the packaged resources, so its collections stay empty. Reading
// pack files is not built.
#include <map>
#include <string>
#include <vector>

#include "framework/module/BaseMgr.h"
#include "resources/BundleItem.h"

namespace Quillon {

class BundleMgr : public BaseMgr<BundleMgr> {
public:
    // Packs named here are never unloaded.
    void AddStaticPack(const std::string& abName);
    bool IsStaticPack(const std::string& abName) const;

    const std::map<std::string, BundleItem>& LoadedItems() const noexcept { return loadedABItemDic; }

    void Dispose() override;

private:
    std::string m_abLoadPath;
    std::vector<std::string> m_abPakList;
    std::map<std::string, std::vector<std::string>> dependencieDic;
    std::map<std::string, BundleItem> loadedABItemDic;
    std::vector<std::string> staticPackList;
};

} // namespace Quillon
