/*
 * Keeps the static pack names in a list without duplicates, searched from the front, and empties
 * this and its other collections on Dispose after the base class's own step.
 */
#include "resources/BundleMgr.h"

#include <algorithm>

namespace Quillon {

void BundleMgr::AddStaticPack(const std::string& abName) {
    if (!IsStaticPack(abName)) staticPackList.push_back(abName);
}

bool BundleMgr::IsStaticPack(const std::string& abName) const {
    return std::ranges::find(staticPackList, abName) != staticPackList.end();
}

void BundleMgr::Dispose() {
    BaseMgr<BundleMgr>::Dispose();
    m_abLoadPath.clear();
    m_abPakList.clear();
    dependencieDic.clear();
    loadedABItemDic.clear();
    staticPackList.clear();
}

} // namespace Quillon
