/*
 * Wraps SDL's clipboard calls so that callers deal only in std::string and never see SDL's own
 * buffer.
 */
#include "platform/Clipboard.h"

#include "engine/EngineLog.h"

#include <SDL.h>

namespace Platform::Clipboard {

bool SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Engine::EngineLog::Warning(std::string("[NativeApi]clipboard unavailable: ") + SDL_GetError());
    return false;
}

std::string GetText() {
    char* raw = SDL_GetClipboardText();
    if (raw == nullptr) return {};
    std::string text(raw);
    // SDL allocated this buffer, so SDL must free it, after the text has been copied out.
    SDL_free(raw);
    return text;
}

} // namespace Platform::Clipboard
