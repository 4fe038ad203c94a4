#pragma once
// The packaged-resources loader: reads assets by path from the packaged resource folder through
// the engine, at once or on a later frame, and delivers them by the kind rule of ResLoadRequest.
// It lives on a scene object under "[Loader]"; loads still running when that object is destroyed
// never deliver.
#include <optional>
#include <string>

#include "framework/module/SingletonMono.h"
#include "resources/Asset.h"
#include "resources/ResLoadRequest.h"

namespace Quillon {

class ResourcesLoader : public SingletonMono<ResourcesLoader> {
public:
    static constexpr const char* TypeName = "ResourcesLoader";

    // The loader in service; there is none without a running engine or after quit, and a load
    // then is an error of the caller.
    static ResourcesLoader& Get();

    std::optional<std::string> ParentRootName() const override;

    void LoadTypeAsset(const std::string& assetPath, AssetKind kind, LoadedObjectFunc func, bool isSyncMode);
    void LoadText(const std::string& assetPath, LoadedTextFunc func, bool isSyncMode);
    AssetPtr SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind);
    TextAssetPtr SyncLoadText(const std::string& assetPath);

private:
    void Load(ResLoadRequest request);
    // The asset at the path whatever its kind, or none (with the error line) when there is none.
    static AssetPtr ReadPackaged(const std::string& assetPath);
    static AssetPtr Checked(const std::string& assetPath, AssetPtr asset);
};

} // namespace Quillon
