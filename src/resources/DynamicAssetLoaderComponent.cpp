/*
 * Creates the loader on first use and ties it to the object's life and to application quit through
 * a hook.
 */
#include "resources/DynamicAssetLoaderComponent.h"

#include "engine/Runtime.h"
#include "resources/ResMgr.h"

namespace Quillon {

DynamicAssetLoader& DynamicAssetLoaderComponent::Loader() {
    if (!m_loader) m_loader = std::make_unique<DynamicAssetLoader>(ResMgr::Instance());
    return *m_loader;
}

void DynamicAssetLoaderComponent::Awake() {
    m_quitHook = Engine::Runtime::Current().GetApplication().OnQuit([this] { m_loader.reset(); });
}

void DynamicAssetLoaderComponent::OnDestroy() {
    if (m_loader) m_loader->Release();
    // A hook of 0 means none is registered, and the runtime may already be gone during shutdown.
    if (m_quitHook && Engine::Runtime::Exists())
        Engine::Runtime::Current().GetApplication().RemoveListener(m_quitHook);
    m_quitHook = 0;
}

} // namespace Quillon
