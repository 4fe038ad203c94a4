#pragma once
// Gives a scene object its own DynamicAssetLoader: what the object loaded is released with it.
#include <memory>

#include "engine/Component.h"
#include "resources/DynamicAssetLoader.h"

namespace Quillon {

class DynamicAssetLoaderComponent : public Engine::Component {
public:
    DynamicAssetLoader& Loader();

    void OnDestroy() override;

private:
    void OnApplicationQuit();

    std::unique_ptr<DynamicAssetLoader> m_loader;
};

} // namespace Quillon
