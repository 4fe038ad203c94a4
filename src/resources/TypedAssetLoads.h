/*
 * Turns a typed call into work for the derived class. The callback forms build a request, fill the
 * one callback that fits the call and move it into Load; the Sync forms call SyncLoadTypeAsset and
 * narrow the result, giving null when the asset is missing or of another type. Dispatch is by
 * static cast, so no virtual functions are involved.
 */
#pragma once
// The typed loads shared by the resource manager and its loaders. Each of them supplies the two
// primitives, `Load(ResLoadRequest)` and `SyncLoadTypeAsset(path, kind)`; the per-kind calls are
// spelled once here, on top of them.
#include <string>
#include <utility>

#include "resources/ResLoadRequest.h"
#include "resources/SpriteAsset.h"
#include "resources/TemplateAsset.h"

namespace Quillon {

template <class Derived> class TypedAssetLoads {
public:
    // The kind is the caller's choice here, and the asset goes to the generic callback whatever
    // that kind is.
    void LoadTypeAsset(const std::string& assetPath, AssetKind kind, LoadedObjectFunc func, bool isSync) {
        ResLoadRequest request = Request(assetPath, kind, isSync);
        request.onLoadedObject = std::move(func);
        Self().Load(std::move(request));
    }

    void LoadText(const std::string& assetPath, LoadedTextFunc func, bool isSync) {
        ResLoadRequest request = Request(assetPath, AssetKind::Text, isSync);
        request.onLoadedText = std::move(func);
        Self().Load(std::move(request));
    }
    TextAssetPtr SyncLoadText(const std::string& assetPath) {
        return std::dynamic_pointer_cast<const TextAsset>(
            Self().SyncLoadTypeAsset(assetPath, AssetKind::Text));
    }

    void LoadSprite(const std::string& assetPath, LoadedSpriteFunc func, bool isSync) {
        ResLoadRequest request = Request(assetPath, AssetKind::Sprite, isSync);
        request.onLoadedSprite = std::move(func);
        Self().Load(std::move(request));
    }
    Engine::SpritePtr SyncLoadSprite(const std::string& assetPath) {
        // The returned pointer shares the sprite with its asset, so the asset's ContentInUse is
        // true for as long as the caller keeps it.
        return SpriteAsset::SpriteOf(Self().SyncLoadTypeAsset(assetPath, AssetKind::Sprite));
    }

    void LoadTemplate(const std::string& assetPath, LoadedTemplateFunc func, bool isSync) {
        ResLoadRequest request = Request(assetPath, AssetKind::Template, isSync);
        request.onLoadedTemplate = std::move(func);
        Self().Load(std::move(request));
    }
    TemplateAssetPtr SyncLoadTemplate(const std::string& assetPath) {
        return std::dynamic_pointer_cast<const TemplateAsset>(
            Self().SyncLoadTypeAsset(assetPath, AssetKind::Template));
    }

    // A new object from the template at the path, at the root of the running scene.
    void LoadSceneObject(const std::string& assetPath, LoadedSceneObjectFunc func, bool isSync) {
        ResLoadRequest request = Request(assetPath, AssetKind::SceneObject, isSync);
        request.onLoadedSceneObject = std::move(func);
        Self().Load(std::move(request));
    }
    Engine::SceneObject* SyncLoadSceneObject(const std::string& assetPath) {
        // The asset behind a SceneObject request is still a template; the object is made here, a
        // new one on each successful call.
        return TemplateAsset::InstantiateFrom(Self().SyncLoadTypeAsset(assetPath, AssetKind::SceneObject));
    }

protected:
    // Protected and not virtual: nobody can delete a loader through this base, so it needs no
    // virtual destructor.
    ~TypedAssetLoads() = default;

private:
    static ResLoadRequest Request(const std::string& assetPath, AssetKind kind, bool isSync) {
        ResLoadRequest request;
        request.assetPath = assetPath;
        request.isSyncMode = isSync;
        request.assetType = kind;
        return request;
    }
    // Valid only while Derived inherits from TypedAssetLoads<Derived>, because the cast is not
    // checked at run time.
    Derived& Self() { return static_cast<Derived&>(*this); }
};

} // namespace Quillon
