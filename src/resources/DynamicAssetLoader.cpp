/*
 * Puts the dynamic cache in front of the base loader's lookup and stores synchronous results
 * there.
 */
#include "resources/DynamicAssetLoader.h"

#include "resources/ResMgr.h"

namespace Quillon {

bool DynamicAssetLoader::FindCached(const std::string& assetPath, AssetPtr& asset) const {
    if (mgr.HasDynamicCache(assetPath)) {
        asset = mgr.GetInDynamicCache(assetPath);
        return true;
    }
    return AssetLoader::FindCached(assetPath, asset);
}

void DynamicAssetLoader::OnSyncLoaded(const std::string& assetPath, const AssetPtr& asset) {
    // A failed load is not stored, so the path does not count as cached and can be tried again.
    if (asset) mgr.AddDynamicCache(assetPath, asset);
}

void DynamicAssetLoader::ClearCache() {
    for (const auto& path : loadedPaths)
        mgr.DelDynamicCache(path);
}

} // namespace Quillon
