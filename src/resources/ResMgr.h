#pragma once
// The resource manager. Every load goes to the packaged-resources loader; the manager keeps the
// shared cache, the cache of the dynamic loaders and the shared AssetLoader.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/module/BaseMgr.h"
#include "resources/ABDecryptMap.h"
#include "resources/Asset.h"
#include "resources/AssetLoader.h"
#include "resources/ResLoadRequest.h"
#include "resources/TypedAssetLoads.h"

namespace Quillon {

class ResMgr : public BaseMgr<ResMgr>, public TypedAssetLoads<ResMgr> {
public:
    static constexpr bool IsResourcesMode_Default = true;
    static constexpr bool IsSyncLoadMode_Default = false;

    ResMgr();
    ~ResMgr() override;

    // The shared loader, made on first request.
    static AssetLoader& Loader();

    void Load(ResLoadRequest request);
    AssetPtr SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind);

    // Shared cache. Adding a path already cached keeps the first asset.
    void AddCache(const std::string& path, AssetPtr asset);
    bool HasCache(const std::string& path) const;
    // The cached asset as a T, or none when it is another type; the path must be cached.
    template <class T = Asset> std::shared_ptr<const T> GetInCache(const std::string& path) const {
        return std::dynamic_pointer_cast<const T>(Cached(assetsCacheDict, path));
    }
    void DelCache(const std::string& path);
    // A new object from the cached template; none when the cached asset is no template.
    Engine::SceneObject* GetInCacheSceneObject(const std::string& path) const;

    // Cache of the dynamic loaders, with the same rules.
    void AddDynamicCache(const std::string& path, AssetPtr asset);
    bool HasDynamicCache(const std::string& path) const;
    template <class T = Asset> std::shared_ptr<const T> GetInDynamicCache(const std::string& path) const {
        return std::dynamic_pointer_cast<const T>(Cached(assetsDynamicCacheDict, path));
    }
    void DelDynamicCache(const std::string& path);
    void ClearDynamicCache();

    // Packaged resources are read on demand and never held by the engine: nothing to unload.
    void Unload(const std::string& assetPath);
    void UnloadNullReferenceAssets();
    // Drops the registry's kept copy of one baked asset (by the asset or by its sprite); holders
    // keep theirs and the next load bakes it again.
    void UnloadAssetObj(const AssetPtr& asset);
    void UnloadAssetObj(const Engine::SpritePtr& sprite);
    // Drops every baked asset that nothing uses any more and returns how many went. Memory goes
    // with its last holder, so there is no collection to run first, asked for or not.
    std::size_t GCAssets(bool isSystemGC);

    std::string GetABPakName(const std::string& assetPath) const;
    std::pair<std::string, std::string> GetPakAndAssetName(const std::string& assetPath) const;

    std::vector<std::string> GetCacheAssetsInfo() const;
    std::vector<std::string> GetDynamicAssetsCacheInfo() const;

    void SetPermanentAssets(std::map<std::string, AssetKind> assets) {
        permanentAssetDict = std::move(assets);
    }
    const std::map<std::string, AssetKind>& GetPermanentAssets() const { return permanentAssetDict; }

    void Dispose() override;

    bool IsResourcesMode;
    bool IsSyncMode;
    // With hidden texture names, DecryptSyncLoad reads an asset under its name in the map.
    bool IsUseEncryptTexture = false;
    ABDecryptMap textureDecryptABMap;

private:
    static AssetPtr Cached(const std::map<std::string, AssetPtr>& cache, const std::string& path);
    static inline std::unique_ptr<AssetLoader> m_loader;

    std::map<std::string, AssetKind> permanentAssetDict;
    std::map<std::string, AssetPtr> assetsCacheDict;
    std::map<std::string, AssetPtr> assetsDynamicCacheDict;
};

} // namespace Quillon
