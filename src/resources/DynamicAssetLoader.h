#pragma once
// An AssetLoader for dynamically loaded content: it serves from the dynamic cache first, then the
// shared cache, and keeps what it loads synchronously in the dynamic cache.
#include "resources/AssetLoader.h"

namespace Quillon {

class DynamicAssetLoader : public AssetLoader {
public:
    using AssetLoader::AssetLoader;

    // Removes every loaded path from the dynamic cache.
    void ClearCache() override;

protected:
    bool FindCached(const std::string& assetPath, AssetPtr& asset) const override;
    void OnSyncLoaded(const std::string& assetPath, const AssetPtr& asset) override;
};

} // namespace Quillon
