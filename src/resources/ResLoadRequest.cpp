#include "resources/ResLoadRequest.h"

namespace Quillon {

AssetPtr ResLoadRequest::AsKind(const AssetPtr& asset, AssetKind kind) {
    if (!asset) return nullptr;
    switch (kind) {
    case AssetKind::Generic:
    case AssetKind::Object:
        return asset;
    default:
        // Scene objects and sprites are made from templates, which the game builds in code: no
        // packaged asset is one. The other kinds take the asset only when it is of that kind.
        if (kind == AssetKind::SceneObject || kind == AssetKind::Sprite) return nullptr;
        return asset->Kind() == kind ? asset : nullptr;
    }
}

void ResLoadRequest::OnLoaded(const AssetPtr& asset) const {
    AssetPtr delivered = AsKind(asset, assetType);
    if (assetType == AssetKind::Text) {
        if (onLoadedText) onLoadedText(std::static_pointer_cast<const TextAsset>(delivered));
    } else if (onLoadedObject) {
        onLoadedObject(delivered);
    }
}

} // namespace Quillon
