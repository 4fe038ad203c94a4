#include "resources/ResourcesLoader.h"

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "framework/Exceptions.h"
#include "framework/launch/AppObjConst.h"
#include "framework/log/LogUtil.h"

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

void ResourcesLoader::LoadTypeAsset(const std::string& assetPath, AssetKind kind, LoadedObjectFunc func,
                                    bool isSyncMode) {
    ResLoadRequest request{assetPath, isSyncMode, kind, std::move(func), {}};
    if (kind == AssetKind::Text) {
        // Text receivers take the typed asset; route through the text callback.
        request.onLoadedText = [f = std::move(request.onLoadedObject)](const TextAssetPtr& asset) {
            if (f) f(asset);
        };
        request.onLoadedObject = nullptr;
    }
    Load(std::move(request));
}

void ResourcesLoader::LoadText(const std::string& assetPath, LoadedTextFunc func, bool isSyncMode) {
    Load(ResLoadRequest{assetPath, isSyncMode, AssetKind::Text, {}, std::move(func)});
}

AssetPtr ResourcesLoader::SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind) {
    return ResLoadRequest::AsKind(Checked(assetPath, ReadPackaged(assetPath)), kind);
}

TextAssetPtr ResourcesLoader::SyncLoadText(const std::string& assetPath) {
    return std::static_pointer_cast<const TextAsset>(SyncLoadTypeAsset(assetPath, AssetKind::Text));
}

void ResourcesLoader::Load(ResLoadRequest request) {
    if (request.isSyncMode) {
        request.OnLoaded(Checked(request.assetPath, ReadPackaged(request.assetPath)));
        return;
    }
    Engine::Handle<Component> self = GetHandle();
    std::string path = request.assetPath;
    Engine::Runtime::Current().GetResources().LoadAsync(
        path, [self, request = std::move(request)](std::optional<std::string> bytes) {
            if (!self.alive()) return;
            AssetPtr asset;
            if (bytes) asset = std::make_shared<TextAsset>(request.assetPath, std::move(*bytes));
            request.OnLoaded(Checked(request.assetPath, std::move(asset)));
        });
}

AssetPtr ResourcesLoader::ReadPackaged(const std::string& assetPath) {
    auto bytes = Engine::Runtime::Current().GetResources().LoadText(assetPath);
    if (!bytes) return nullptr;
    return std::make_shared<TextAsset>(assetPath, std::move(*bytes));
}

AssetPtr ResourcesLoader::Checked(const std::string& assetPath, AssetPtr asset) {
    if (!asset) LogUtil::LogErrorFormat("[ResourcesLoader]Load Asset Is Null:{0}", assetPath);
    return asset;
}

} // namespace Quillon
