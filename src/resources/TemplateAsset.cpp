/*
 * Runs the stored blueprint against the current runtime's scene on each call, so one unchanged
 * asset can yield many separate objects.
 */
#include "resources/TemplateAsset.h"

#include "engine/Runtime.h"

namespace Quillon {

Engine::SceneObject& TemplateAsset::Instantiate() const {
    return Engine::Instantiate(m_blueprint, Engine::Runtime::Current().GetScene());
}

Engine::SceneObject* TemplateAsset::InstantiateFrom(const AssetPtr& asset) {
    auto blueprint = std::dynamic_pointer_cast<const TemplateAsset>(asset);
    return blueprint ? &blueprint->Instantiate() : nullptr;
}

} // namespace Quillon
