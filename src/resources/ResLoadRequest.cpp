/*
 * Filters a loaded asset by the requested kind and passes the result to whichever callbacks are
 * set.
 */
#include "resources/ResLoadRequest.h"

#include "resources/SpriteAsset.h"

namespace Quillon {

AssetPtr ResLoadRequest::AsKind(const AssetPtr& asset, AssetKind kind) {
    if (!asset) return nullptr;
    switch (kind) {
    case AssetKind::Generic:
    case AssetKind::Object:
        return asset;
    case AssetKind::SceneObject:
        // Matches against Template, because no asset is stored as a SceneObject; the object is
        // made from the template on delivery.
        return asset->Kind() == AssetKind::Template ? asset : nullptr;
    default:
        return asset->Kind() == kind ? asset : nullptr;
    }
}

void ResLoadRequest::OnLoaded(const AssetPtr& asset) const {
    // A failed load or a wrong kind becomes null here, and the callback still runs, so receivers
    // must handle null.
    const AssetPtr delivered = AsKind(asset, assetType);
    if (onLoadedObject) onLoadedObject(delivered);
    if (onLoadedText) onLoadedText(std::dynamic_pointer_cast<const TextAsset>(delivered));
    if (onLoadedSprite) onLoadedSprite(SpriteAsset::SpriteOf(delivered));
    if (onLoadedTemplate) onLoadedTemplate(std::dynamic_pointer_cast<const TemplateAsset>(delivered));
    if (onLoadedSceneObject) onLoadedSceneObject(TemplateAsset::InstantiateFrom(delivered));
}

} // namespace Quillon
