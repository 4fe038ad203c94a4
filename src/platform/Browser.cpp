#include "platform/Browser.h"

#include "engine/EngineLog.h"

#include <SDL.h>

namespace Platform::Browser {

namespace {

Opener& Current() {
    static Opener opener;
    return opener;
}

} // namespace

void SetOpener(Opener opener) {
    Current() = std::move(opener);
}

bool Open(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Engine::EngineLog::Warning("[NativeApi]refused to open a non-web address");
        return false;
    }
    if (Current()) {
        Current()(url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Engine::EngineLog::Warning(std::string("[NativeApi]browser unavailable: ") + SDL_GetError());
    return false;
}

} // namespace Platform::Browser
