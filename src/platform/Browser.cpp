/*
 * Hands web addresses to an installed opener or, without one, to SDL. Open is the gate: every
 * address, including one made from a store link, passes its scheme check before either opener sees
 * it.
 */
#include "platform/Browser.h"

#include "engine/EngineLog.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Platform::Browser {

namespace {

Opener& Current() {
    static Opener opener;
    return opener;
}

} // namespace

// The opener is process-wide state and stays in use until the next call replaces it.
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

std::optional<std::string> StorePage(const std::string& link) {
    static constexpr std::string_view prefix = "market://details?id=";
    if (!link.starts_with(prefix)) return std::nullopt;
    const std::string id = link.substr(prefix.size());
    // Only a plain app id is carried over, so the link cannot smuggle more into the address.
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](unsigned char c) {
            // The unsigned char parameter matters: isalnum is undefined for negative values. An id
            // of "a.b&x=1" fails at '&' and gives nothing.
            return std::isalnum(c) != 0 || c == '.' || c == '_';
        }))
        return std::nullopt;
    return "https://play.google.com/store/apps/details?id=" + id;
}

bool OpenStoreLink(const std::string& link) {
    // Every "market:" link is settled here.
    if (link.starts_with("market:")) {
        const std::optional<std::string> page = StorePage(link);
        if (!page) {
            Engine::EngineLog::Warning("[NativeApi]refused a store link that names no app");
            return false;
        }
        return Open(*page);
    }
    return Open(link);
}

} // namespace Platform::Browser
