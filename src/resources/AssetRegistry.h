#pragma once
// The game's art is drawn in code, so its sprites and templates are not files: the game registers
// a factory for each under an asset path at start-up, and the resource layer loads them by path
// like the packaged files. A sprite is baked on its first load and kept until it is unloaded, so
// every load of one path hands out the same picture. Like the packaged files, the registry outlives
// a restart: the art is not baked again.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/Template.h"
#include "engine/render/Sprite.h"
#include "framework/module/Singleton.h"
#include "resources/Asset.h"

namespace Quillon {

class AssetRegistry : public Singleton<AssetRegistry> {
public:
    static constexpr const char* TypeName = "AssetRegistry";
    using SpriteFactory = std::function<Engine::SpritePtr()>;

    // A later registration of a path replaces the earlier one and drops what it had made.
    void AddSprite(const std::string& path, SpriteFactory factory);
    void AddTemplate(const std::string& path, Engine::Template blueprint);
    bool Contains(const std::string& path) const { return entries.contains(path); }

    // The asset registered under the path, made on first request; none for a path not registered
    // or a factory that made nothing.
    AssetPtr Load(const std::string& path);
    // Whether the asset of the path is made and kept.
    bool IsLoaded(const std::string& path) const;

    // Drops the kept asset (or the kept asset of that sprite); the next load makes it again, and
    // whoever holds it keeps it. False when it is not one of the kept assets.
    bool Unload(const Asset* asset);
    bool Unload(const Engine::Sprite* sprite);
    // Drops every kept asset that nothing else uses; returns how many went.
    std::size_t UnloadUnused();

private:
    struct Entry {
        std::variant<SpriteFactory, Engine::Template> factory;
        AssetPtr loaded;
    };
    void Add(const std::string& path, Entry entry);

    std::map<std::string, Entry> entries;
};

} // namespace Quillon
