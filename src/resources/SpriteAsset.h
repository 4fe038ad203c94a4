#pragma once
// A sprite asset: a picture baked by the game's own art code and registered under a path.
#include "engine/render/Sprite.h"
#include "resources/Asset.h"

namespace Quillon {

class SpriteAsset : public Asset {
public:
    SpriteAsset(std::string path, Engine::SpritePtr sprite)
        : Asset(std::move(path)), m_sprite(std::move(sprite)) {}
    AssetKind Kind() const override { return AssetKind::Sprite; }
    bool ContentInUse() const override { return m_sprite.use_count() > 1; }
    const Engine::SpritePtr& Sprite() const noexcept { return m_sprite; }

    // The sprite of a sprite asset; none for anything else.
    static Engine::SpritePtr SpriteOf(const AssetPtr& asset) {
        auto sprite = std::dynamic_pointer_cast<const SpriteAsset>(asset);
        return sprite ? sprite->Sprite() : nullptr;
    }

private:
    Engine::SpritePtr m_sprite;
};

using SpriteAssetPtr = std::shared_ptr<const SpriteAsset>;

} // namespace Quillon
