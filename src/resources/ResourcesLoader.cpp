/*
 * Serves assets from two sources behind one path: the registry of baked assets and the packaged
 * files. The synchronous calls go through ReadPackaged, the asynchronous one reads bytes first,
 * and both meet in Resolve, which picks the source. Checked then logs a missing asset, and the
 * kind rule or the request's callback gets the result. Resolve, ReadPackaged and Checked are
 * static and touch no loader state, so an instance matters just for its lifetime during a pending
 * load.
 */
#include "resources/ResourcesLoader.h"

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "framework/Exceptions.h"
#include "framework/launch/AppObjConst.h"
#include "framework/log/LogUtil.h"
#include "resources/AssetRegistry.h"
#include "resources/ResMgr.h"

namespace Quillon {

ResourcesLoader& ResourcesLoader::Get() {
    ResourcesLoader* loader = Instance();
    if (!loader)
        throw InvalidOperationException("[ResourcesLoader]no loader: the engine is not running or has quit");
    return *loader;
}

std::optional<std::string> ResourcesLoader::ParentRootName() const {
    return std::string(AppObjConst::LoaderGoName);
}

AssetPtr ResourcesLoader::SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind) {
    // Checked sees the asset before the kind rule does, so its error line reports a missing asset
    // and not one of another kind.
    return ResLoadRequest::AsKind(Checked(assetPath, ReadPackaged(assetPath)), kind);
}

void ResourcesLoader::Load(ResLoadRequest request) {
    if (request.isSyncMode) {
        // In sync mode the callback runs before Load returns.
        request.OnLoaded(Checked(request.assetPath, ReadPackaged(request.assetPath)));
        return;
    }
    // Registered assets take the engine's asynchronous path too, so that every kind arrives on a
    // later frame and dies with the loader's object alike; they are made at delivery.
    Engine::Handle<Component> self = GetHandle();
    // The path is copied out because the same call below moves the request, path included, into
    // the callback.
    std::string path = request.assetPath;
    Engine::Runtime::Current().GetResources().LoadAsync(
        path, [self, request = std::move(request)](std::optional<std::string> bytes) {
            // A dead handle means the loader's object is gone: the bytes are dropped and OnLoaded
            // is not called, not even with null.
            if (!self.alive()) return;
            request.OnLoaded(Checked(request.assetPath, Resolve(request.assetPath, std::move(bytes))));
        });
}

AssetPtr ResourcesLoader::DecryptSyncLoadTypeAsset(const std::string& assetPath, AssetKind kind) {
    const ResMgr& mgr = ResMgr::Instance();
    if (!mgr.IsUseEncryptTexture) return SyncLoadTypeAsset(assetPath, kind);
    auto hidden = mgr.textureDecryptABMap.pathMapDict.find(assetPath);
    // There is no fallback to the plain path: a path without a hidden name logs an error and gives
    // null.
    if (hidden == mgr.textureDecryptABMap.pathMapDict.end()) return Checked(assetPath, nullptr);
    return SyncLoadTypeAsset(hidden->second, kind);
}

AssetPtr ResourcesLoader::Resolve(const std::string& assetPath, std::optional<std::string> bytes) {
    AssetRegistry& registry = AssetRegistry::Instance();
    // The registry wins even when bytes were read, so an asynchronous load of a registered path
    // discards them.
    if (registry.Contains(assetPath)) return registry.Load(assetPath);
    // Missing bytes mean no asset, while an empty file still gives a TextAsset with empty text.
    if (!bytes) return nullptr;
    return std::make_shared<TextAsset>(assetPath, std::move(*bytes));
}

AssetPtr ResourcesLoader::ReadPackaged(const std::string& assetPath) {
    // A registered path is never read from the files.
    if (AssetRegistry::Instance().Contains(assetPath)) return Resolve(assetPath, std::nullopt);
    return Resolve(assetPath, Engine::Runtime::Current().GetResources().LoadText(assetPath));
}

AssetPtr ResourcesLoader::Checked(const std::string& assetPath, AssetPtr asset) {
    if (!asset) LogUtil::LogErrorFormat("[ResourcesLoader]Load Asset Is Null:{0}", assetPath);
    return asset;
}

} // namespace Quillon
