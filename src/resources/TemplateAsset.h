#pragma once
// A template asset: a factory of a scene-object tree, registered by the game under a path.
#include "engine/Template.h"
#include "resources/Asset.h"

namespace Quillon {

class TemplateAsset : public Asset {
public:
    TemplateAsset(std::string path, Engine::Template blueprint)
        : Asset(std::move(path)), m_blueprint(std::move(blueprint)) {}
    AssetKind Kind() const override { return AssetKind::Template; }
    const Engine::Template& Blueprint() const noexcept { return m_blueprint; }

    // A new object tree at the root of the running scene.
    Engine::SceneObject& Instantiate() const;
    // A new object from a template asset; none for anything else.
    static Engine::SceneObject* InstantiateFrom(const AssetPtr& asset);

private:
    Engine::Template m_blueprint;
};

using TemplateAssetPtr = std::shared_ptr<const TemplateAsset>;

} // namespace Quillon
