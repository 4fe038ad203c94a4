/*
 * Maps asset paths to factories and keeps the asset each one made. An entry starts with only its
 * factory or template; Load fills in the asset on first use and returns the same pointer until it
 * is unloaded. Unloading resets that pointer but leaves the factory, so the path can be loaded
 * again. Both unload lookups and UnloadUnused walk every entry.
 */
#include "resources/AssetRegistry.h"

#include "resources/SpriteAsset.h"
#include "resources/TemplateAsset.h"

namespace Quillon {

void AssetRegistry::AddSprite(const std::string& path, SpriteFactory factory) {
    Add(path, Entry{std::move(factory), nullptr});
}

void AssetRegistry::AddTemplate(const std::string& path, Engine::Template blueprint) {
    Add(path, Entry{std::move(blueprint), nullptr});
}

void AssetRegistry::Add(const std::string& path, Entry entry) {
    // Replaces the whole entry, including its loaded asset, so the next load uses the new factory.
    entries.insert_or_assign(path, std::move(entry));
}

AssetPtr AssetRegistry::Load(const std::string& path) {
    auto it = entries.find(path);
    if (it == entries.end()) return nullptr;
    Entry& entry = it->second;
    if (entry.loaded) return entry.loaded;
    if (const auto* bake = std::get_if<SpriteFactory>(&entry.factory)) {
        // An empty function is not called, as that would throw. When no sprite comes back nothing
        // is kept, and the next load runs the factory again.
        if (Engine::SpritePtr sprite = *bake ? (*bake)() : nullptr)
            entry.loaded = std::make_shared<SpriteAsset>(path, std::move(sprite));
    } else if (const auto& blueprint = std::get<Engine::Template>(entry.factory)) {
        entry.loaded = std::make_shared<TemplateAsset>(path, blueprint);
    }
    return entry.loaded;
}

bool AssetRegistry::IsLoaded(const std::string& path) const {
    auto it = entries.find(path);
    return it != entries.end() && it->second.loaded;
}

bool AssetRegistry::Unload(const Asset* asset) {
    // Without this check null would match the first entry that is not loaded and report success.
    if (!asset) return false;
    for (auto& [path, entry] : entries)
        if (entry.loaded.get() == asset) {
            entry.loaded.reset();
            return true;
        }
    return false;
}

bool AssetRegistry::Unload(const Engine::Sprite* sprite) {
    if (!sprite) return false;
    for (auto& [path, entry] : entries)
        if (entry.loaded && SpriteAsset::SpriteOf(entry.loaded).get() == sprite) {
            entry.loaded.reset();
            return true;
        }
    return false;
}

std::size_t AssetRegistry::UnloadUnused() {
    std::size_t unloaded = 0;
    // A use count of 1 means the registry is the only holder. ContentInUse covers a sprite still
    // being drawn although nobody holds its asset.
    for (auto& [path, entry] : entries)
        if (entry.loaded && entry.loaded.use_count() == 1 && !entry.loaded->ContentInUse()) {
            entry.loaded.reset();
            ++unloaded;
        }
    return unloaded;
}

} // namespace Quillon
