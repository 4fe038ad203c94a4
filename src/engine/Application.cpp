/*
 * Holds the application's focus and pause state, passes changes to listeners, and works out the
 * default data and assets folders. Each Raise method runs its own listener list, and
 * RemoveListener serves all three.
 */
#include "engine/Application.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

namespace Engine {

Application::Application(std::filesystem::path dataPath, std::filesystem::path assetsPath)
    : dataPath_(std::move(dataPath)), assetsPath_(std::move(assetsPath)) {}

std::string Application::Version() {
    return PINVALE_VERSION;
}

void Application::RemoveListener(HookId id) {
    // An id does not tell which list it belongs to, so the lists are tried in turn until one
    // reports a removal.
    if (!focus_.Remove(id) && !pause_.Remove(id)) quit_.Remove(id);
}

void Application::RaiseFocus(bool focused) {
    // Stored first, so a listener that asks IsFocused already gets the new value.
    focused_ = focused;
    focus_.Run("focus", focused);
}

void Application::RaisePause(bool paused) {
    paused_ = paused;
    pause_.Run("pause", paused);
}

void Application::RaiseQuit() {
    quit_.Run("quit");
}

std::filesystem::path Application::DefaultDataPath() {
    // SDL_GetPrefPath needs no SDL_Init and creates the folder.
    std::unique_ptr<char, void (*)(void*)> path(SDL_GetPrefPath("Pinvale", "Pinvale"), SDL_free);
    if (!path) throw std::runtime_error(std::string("no per-user data folder: ") + SDL_GetError());
    return std::filesystem::path(path.get());
}

std::filesystem::path Application::DefaultAssetsPath() {
    std::error_code ec;
    // The error_code overloads report failure without throwing, so a failed lookup ends at the
    // source tree's folder. For /usr/bin/game the places tried are /usr/bin/assets and
    // /usr/share/pinvale/assets.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A build tree keeps them beside the game; an installed game (bin/ or games/) in
        // share/pinvale beside that folder.
        for (const std::filesystem::path& place :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share/pinvale/assets"})
            if (std::filesystem::is_directory(place, ec)) return place;
    }
    return PINVALE_SOURCE_ASSETS;
}

} // namespace Engine
