#pragma once
// Gives a scene object its own DynamicAssetLoader: the paths the object loaded are released with
// it. At application quit the loader is dropped, as nothing will be released any more.
#include <memory>

#include "engine/Component.h"
#include "engine/HookList.h"
#include "resources/DynamicAssetLoader.h"

namespace Quillon {

class DynamicAssetLoaderComponent : public Engine::Component {
public:
    DynamicAssetLoader& Loader();
    bool HasLoader() const noexcept { return m_loader != nullptr; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<DynamicAssetLoader> m_loader;
    Engine::HookId m_quitHook = 0;
};

} // namespace Quillon
