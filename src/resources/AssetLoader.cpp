/*
 * Answers loads from the cache where it can and sends the rest to ResMgr, noting each forwarded
 * path in loadedPaths. FindCached and OnSyncLoaded are the two points where a subclass changes
 * which cache is read and what happens to a fresh asset. Asynchronous loads go to the manager
 * whole and do not pass through OnSyncLoaded.
 */
#include "resources/AssetLoader.h"

#include "resources/ResMgr.h"

namespace Quillon {

bool AssetLoader::FindCached(const std::string& assetPath, AssetPtr& asset) const {
    if (!mgr.HasCache(assetPath)) return false;
    asset = mgr.GetInCache(assetPath);
    return true;
}

void AssetLoader::OnSyncLoaded(const std::string&, const AssetPtr&) {}

void AssetLoader::Load(ResLoadRequest request) {
    if (AssetPtr cached; FindCached(request.assetPath, cached)) {
        request.OnLoaded(cached);
        return;
    }
    // Noted before the result is known, so a path whose load fails is listed too.
    loadedPaths.push_back(request.assetPath);
    if (request.isSyncMode) {
        AssetPtr asset = mgr.SyncLoadTypeAsset(request.assetPath, request.assetType);
        OnSyncLoaded(request.assetPath, asset);
        request.OnLoaded(asset);
    } else {
        mgr.Load(std::move(request));
    }
}

AssetPtr AssetLoader::SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind) {
    // A cached asset of another kind gives null here; it does not start a new load.
    if (AssetPtr cached; FindCached(assetPath, cached)) return ResLoadRequest::AsKind(cached, kind);
    loadedPaths.push_back(assetPath);
    AssetPtr asset = mgr.SyncLoadTypeAsset(assetPath, kind);
    OnSyncLoaded(assetPath, asset);
    return asset;
}

void AssetLoader::ClearCache() {
    for (const auto& path : loadedPaths)
        mgr.DelCache(path);
}

AssetPtr AssetLoader::GetCacheAsset(const std::string& assetPath, AssetKind kind) {
    // Only a missing path is loaded, and a failed load is not cached, so the next call tries
    // again. These paths are not added to loadedPaths, so ClearCache leaves them cached.
    if (!mgr.HasCache(assetPath)) {
        AssetPtr asset = mgr.SyncLoadTypeAsset(assetPath, kind);
        if (!asset) return nullptr;
        mgr.AddCache(assetPath, asset);
    }
    return mgr.GetInCache(assetPath);
}

Engine::SceneObject* AssetLoader::GetCacheSceneObject(const std::string& assetPath) {
    return TemplateAsset::InstantiateFrom(GetCacheAsset(assetPath, AssetKind::Template));
}

} // namespace Quillon
