#pragma once
// The packaged-resources loader: reads assets by path, at once or on a later frame, and delivers
// them by the kind rule of ResLoadRequest. A path is first looked up in the game's registry of
// baked sprites and templates, then among the packaged files. It lives on a scene object under
// "[Loader]"; loads still running when that object is destroyed never deliver.
#include <optional>
#include <string>

#include "framework/module/SingletonMono.h"
#include "resources/Asset.h"
#include "resources/ResLoadRequest.h"
#include "resources/TypedAssetLoads.h"

namespace Quillon {

class ResourcesLoader : public SingletonMono<ResourcesLoader>, public TypedAssetLoads<ResourcesLoader> {
public:
    static constexpr const char* TypeName = "ResourcesLoader";

    // The loader in service; there is none without a running engine or after quit, and a load
    // then is an error of the caller.
    static ResourcesLoader& Get();

    std::optional<std::string> ParentRootName() const override;

    void Load(ResLoadRequest request);
    AssetPtr SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind);

    // With hidden texture names in use, the asset stored under the path's hidden name; otherwise
    // the asset at the path itself.
    AssetPtr DecryptSyncLoadTypeAsset(const std::string& assetPath, AssetKind kind);
    template <class T = Asset>
    std::shared_ptr<const T> DecryptSyncLoad(const std::string& assetPath, AssetKind kind) {
        return std::dynamic_pointer_cast<const T>(DecryptSyncLoadTypeAsset(assetPath, kind));
    }

private:
    // The asset at the path whatever its kind: the registered one for a registered path, else the
    // packaged file's content when there is one; none otherwise.
    static AssetPtr Resolve(const std::string& assetPath, std::optional<std::string> bytes);
    static AssetPtr ReadPackaged(const std::string& assetPath);
    // Logs the error line when there is no asset.
    static AssetPtr Checked(const std::string& assetPath, AssetPtr asset);
};

} // namespace Quillon
