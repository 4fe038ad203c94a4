/*
 * Joins the loaders, the two path caches and the asset registry behind one manager. The load
 * methods here pass straight to ResourcesLoader without looking in either cache; checking and
 * filling them is left to callers such as AssetLoader. Reading a cached path goes through Cached,
 * which throws when the path is absent, so callers ask HasCache or HasDynamicCache first.
 * Unloading works on the registry and does not touch the caches.
 */
#include "resources/ResMgr.h"

#include "framework/Exceptions.h"
#include "framework/log/LogUtil.h"
#include "resources/ABPakUtil.h"
#include "resources/AssetLoader.h"
#include "resources/AssetRegistry.h"
#include "resources/ResourcesLoader.h"
#include "resources/TemplateAsset.h"

namespace Quillon {

ResMgr::ResMgr() : IsResourcesMode(IsResourcesMode_Default), IsSyncMode(IsSyncLoadMode_Default) {}
ResMgr::~ResMgr() = default;

AssetLoader& ResMgr::Loader() {
    if (!m_loader) m_loader = std::make_unique<AssetLoader>(Instance());
    return *m_loader;
}

void ResMgr::Load(ResLoadRequest request) {
    ResourcesLoader::Get().Load(std::move(request));
}

AssetPtr ResMgr::SyncLoadTypeAsset(const std::string& assetPath, AssetKind kind) {
    return ResourcesLoader::Get().SyncLoadTypeAsset(assetPath, kind);
}

void ResMgr::AddCache(const std::string& path, AssetPtr asset) {
    // try_emplace leaves an existing entry alone, so whoever already received the first asset and
    // later readers share the same one.
    assetsCacheDict.try_emplace(path, std::move(asset));
}

bool ResMgr::HasCache(const std::string& path) const {
    return assetsCacheDict.contains(path);
}

void ResMgr::DelCache(const std::string& path) {
    // Erasing a path that is not cached changes nothing and is only logged.
    if (assetsCacheDict.erase(path) == 0) LogUtil::LogError("[ResMgr]Del Cache Asset Is Null:" + path);
}

Engine::SceneObject* ResMgr::GetInCacheSceneObject(const std::string& path) const {
    // Throws for a path that is not cached; a cached asset of another kind gives none instead.
    return TemplateAsset::InstantiateFrom(Cached(assetsCacheDict, path));
}

void ResMgr::AddDynamicCache(const std::string& path, AssetPtr asset) {
    assetsDynamicCacheDict.try_emplace(path, std::move(asset));
}

bool ResMgr::HasDynamicCache(const std::string& path) const {
    return assetsDynamicCacheDict.contains(path);
}

void ResMgr::DelDynamicCache(const std::string& path) {
    if (assetsDynamicCacheDict.erase(path) == 0)
        LogUtil::LogError("[ResMgr]Del Dynamic Asset Cache Is Null:" + path);
}

void ResMgr::ClearDynamicCache() {
    assetsDynamicCacheDict.clear();
}

void ResMgr::Unload(const std::string&) {}

void ResMgr::UnloadNullReferenceAssets() {}

void ResMgr::UnloadAssetObj(const AssetPtr& asset) {
    // The caches keep their own pointers, so a path cached here still returns the old asset until
    // it is deleted from them. A null asset is ignored by the registry.
    AssetRegistry::Instance().Unload(asset.get());
}

void ResMgr::UnloadAssetObj(const Engine::SpritePtr& sprite) {
    AssetRegistry::Instance().Unload(sprite.get());
}

std::size_t ResMgr::GCAssets(bool) {
    // An asset in either cache has a second holder and so counts as used. Clearing the caches
    // beforehand lets more go.
    return AssetRegistry::Instance().UnloadUnused();
}

std::string ResMgr::GetABPakName(const std::string& assetPath) const {
    return ABPakUtil::GetABPak(assetPath);
}

std::pair<std::string, std::string> ResMgr::GetPakAndAssetName(const std::string& assetPath) const {
    // "Atlas/common/x" gives its pack file and "x". For an unknown top folder the pack is empty,
    // but the asset name is still filled in.
    return {ABPakUtil::GetABPak(assetPath), ABPakUtil::GetAssetName(assetPath)};
}

std::vector<std::string> ResMgr::GetCacheAssetsInfo() const {
    std::vector<std::string> paths;
    // The map is ordered, so the paths come out sorted.
    for (const auto& [path, asset] : assetsCacheDict)
        paths.push_back(path);
    return paths;
}

std::vector<std::string> ResMgr::GetDynamicAssetsCacheInfo() const {
    std::vector<std::string> paths;
    for (const auto& [path, asset] : assetsDynamicCacheDict)
        paths.push_back(path);
    return paths;
}

void ResMgr::Dispose() {
    BaseMgr<ResMgr>::Dispose();
    // The shared loader is a static member and would outlive this object, so it is dropped here by
    // hand; the next Loader() call makes a new one.
    if (m_loader) {
        m_loader->Dispose();
        m_loader.reset();
    }
    assetsCacheDict.clear();
    assetsDynamicCacheDict.clear();
    textureDecryptABMap = {};
}

AssetPtr ResMgr::Cached(const std::map<std::string, AssetPtr>& cache, const std::string& path) {
    auto it = cache.find(path);
    // An absent path throws, which keeps it distinct from a path cached with a null asset.
    if (it == cache.end())
        throw KeyNotFoundException("The given key '" + path + "' was not present in the dictionary.");
    return it->second;
}

} // namespace Quillon
