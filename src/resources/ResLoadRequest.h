#pragma once
// One load of the packaged-resources loader and the rule by which a loaded asset reaches its
// callback: the receiver gets the asset only when it is of the requested kind.
#include <functional>
#include <string>

#include "resources/Asset.h"

namespace Quillon {

using LoadedObjectFunc = std::function<void(const AssetPtr&)>;
using LoadedTextFunc = std::function<void(const TextAssetPtr&)>;

struct ResLoadRequest {
    std::string assetPath;
    bool isSyncMode = false;
    AssetKind assetType = AssetKind::Generic;
    // Only the callback of `assetType` is set (the object callback serves every kind but Text).
    LoadedObjectFunc onLoadedObject;
    LoadedTextFunc onLoadedText;

    // The asset as the requested kind sees it: itself, or none when it is of another kind.
    static AssetPtr AsKind(const AssetPtr& asset, AssetKind kind);

    void OnLoaded(const AssetPtr& asset) const;
};

} // namespace Quillon
