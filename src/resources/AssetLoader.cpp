#include "resources/AssetLoader.h"

#include "resources/ResMgr.h"

namespace Quillon {

bool AssetLoader::FindCached(const std::string& assetPath, AssetPtr& asset) const {
    if (!mgr.HasCache(assetPath)) return false;
    asset = mgr.GetInCache(assetPath);
    return true;
}

void AssetLoader::OnSyncLoaded(const std::string&, const AssetPtr&) {}

void AssetLoader::LoadTypeAsset(const std::string& assetPath, AssetKind kind, LoadedObjectFunc func,
                                bool isSync) {
    if (AssetPtr cached; FindCached(assetPath, cached)) {
        if (func) func(ResLoadRequest::AsKind(cached, kind));
        return;
    }
    loadedPaths.push_back(assetPath);
    if (isSync) {
        AssetPtr asset = mgr.SyncLoad(assetPath, kind);
        OnSyncLoaded(assetPath, asset);
        if (func) func(asset);
    } else {
        mgr.Load(assetPath, kind, std::move(func), false);
    }
}

AssetPtr AssetLoader::SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind) {
    if (AssetPtr cached; FindCached(assetPath, cached)) return ResLoadRequest::AsKind(cached, kind);
    loadedPaths.push_back(assetPath);
    AssetPtr asset = mgr.SyncLoad(assetPath, kind);
    OnSyncLoaded(assetPath, asset);
    return asset;
}

void AssetLoader::LoadText(const std::string& assetPath, LoadedTextFunc func, bool isSync) {
    LoadTypeAsset(
        assetPath, AssetKind::Text,
        [func = std::move(func)](const AssetPtr& asset) {
            if (func) func(std::static_pointer_cast<const TextAsset>(asset));
        },
        isSync);
}

TextAssetPtr AssetLoader::SyncLoadText(const std::string& assetPath) {
    return std::static_pointer_cast<const TextAsset>(SyncLoadTypeAsset(assetPath, AssetKind::Text));
}

void AssetLoader::ClearCache() {
    for (const auto& path : loadedPaths)
        mgr.DelCache(path);
}

AssetPtr AssetLoader::GetCacheAsset(const std::string& assetPath, AssetKind kind) {
    if (!mgr.HasCache(assetPath)) {
        AssetPtr asset = mgr.SyncLoad(assetPath, kind);
        if (asset)
            mgr.AddCache(assetPath, asset);
        else
            return nullptr;
    }
    return mgr.GetInCache(assetPath);
}

} // namespace Quillon
