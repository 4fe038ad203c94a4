#pragma once
// One load of the packaged-resources loader and the rule by which a loaded asset reaches its
// callback: the receiver gets the asset only when it is of the requested kind.
#include <functional>
#include <string>

#include "engine/SceneObject.h"
#include "engine/render/Sprite.h"
#include "resources/Asset.h"
#include "resources/TemplateAsset.h"

namespace Quillon {

using LoadedObjectFunc = std::function<void(const AssetPtr&)>;
using LoadedTextFunc = std::function<void(const TextAssetPtr&)>;
using LoadedSpriteFunc = std::function<void(const Engine::SpritePtr&)>;
using LoadedTemplateFunc = std::function<void(const TemplateAssetPtr&)>;
// A new object made from the loaded template, or none.
using LoadedSceneObjectFunc = std::function<void(Engine::SceneObject*)>;

struct ResLoadRequest {
    std::string assetPath;
    bool isSyncMode = false;
    AssetKind assetType = AssetKind::Generic;
    // Only one callback is set: the one of `assetType`, or the object callback, which receives the
    // asset as the kind sees it (for SceneObject that is the template, not a new object).
    LoadedObjectFunc onLoadedObject;
    LoadedTextFunc onLoadedText;
    LoadedSpriteFunc onLoadedSprite;
    LoadedTemplateFunc onLoadedTemplate;
    LoadedSceneObjectFunc onLoadedSceneObject;

    // The asset as the requested kind sees it: itself, or none when it is of another kind. A
    // scene-object load sees the template it instantiates.
    static AssetPtr AsKind(const AssetPtr& asset, AssetKind kind);

    void OnLoaded(const AssetPtr& asset) const;
};

} // namespace Quillon
