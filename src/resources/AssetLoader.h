#pragma once
// A loader for one owner that wants to release what it loaded: it serves cached assets, forwards
// the rest to the resource manager and remembers every path it forwarded (duplicates kept).
#include <string>
#include <vector>

#include "resources/Asset.h"
#include "resources/ResLoadRequest.h"
#include "resources/TypedAssetLoads.h"

namespace Quillon {

class ResMgr;

class AssetLoader : public TypedAssetLoads<AssetLoader> {
public:
    explicit AssetLoader(ResMgr& mgr) : mgr(mgr) {}
    virtual ~AssetLoader() = default;

    void Load(ResLoadRequest request);
    AssetPtr SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind);

    // The cached asset, loading it synchronously into the shared cache first when needed.
    template <class T = Asset>
    std::shared_ptr<const T> GetCache(const std::string& assetPath, AssetKind kind) {
        return std::dynamic_pointer_cast<const T>(GetCacheAsset(assetPath, kind));
    }
    // A new object from the template cached (or now loaded into the cache) at the path; none
    // when the path holds no template.
    Engine::SceneObject* GetCacheSceneObject(const std::string& assetPath);

    // Removes every loaded path from the cache this loader serves from.
    virtual void ClearCache();
    void Release() { loadedPaths.clear(); }
    void Dispose() {
        loadedPaths.clear();
        loadedPaths.shrink_to_fit();
    }

    const std::vector<std::string>& LoadedPaths() const noexcept { return loadedPaths; }

protected:
    // The cached asset for a path, or none when the path is not cached.
    virtual bool FindCached(const std::string& assetPath, AssetPtr& asset) const;
    virtual void OnSyncLoaded(const std::string& assetPath, const AssetPtr& asset);

    ResMgr& mgr;
    std::vector<std::string> loadedPaths;

private:
    AssetPtr GetCacheAsset(const std::string& assetPath, AssetKind kind);
};

} // namespace Quillon
