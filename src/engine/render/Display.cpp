#include "engine/render/Display.h"

#include <SDL2/SDL_image.h>

#include <map>
#include <stdexcept>

namespace Engine {

namespace {

// Live displays by renderer. Made before any texture exists, so it outlives the textures kept
// by static sprites.
std::map<SDL_Renderer*, std::uint64_t>& Live() {
    static std::map<SDL_Renderer*, std::uint64_t> live;
    return live;
}

} // namespace

void Display::Register() {
    static std::uint64_t next = 0;
    id = ++next;
    Live()[renderer] = id;
}

std::uint64_t Display::IdOf(SDL_Renderer* renderer) {
    auto it = Live().find(renderer);
    return it == Live().end() ? 0 : it->second;
}

bool Display::IsAlive(std::uint64_t displayId) {
    if (displayId == 0) return false;
    for (const auto& [r, i] : Live())
        if (i == displayId) return true;
    return false;
}

std::unique_ptr<Display> Display::OpenWindow(const std::string& title, int w, int h) {
#ifdef __linux__
    // Without X11 or Wayland there is nothing to open, and probing for it only prints noise.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        throw std::runtime_error("no display could be opened");
#endif
    std::unique_ptr<Display> d(new Display());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("no display: ") + SDL_GetError());
        d->ownsVideo = true;
    }
    // SDL quietly settles for an invisible window when there is no display; that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcmp(asked, driver) == 0))
        throw std::runtime_error("no display could be opened");
    d->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer) {
        d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
        d->software = true;
    }
    if (!d->renderer) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Logical size letterboxes the design resolution into whatever shape the window has.
    SDL_RenderSetLogicalSize(d->renderer, kDesignWidth, kDesignHeight);
    SDL_SetRenderDrawBlendMode(d->renderer, SDL_BLENDMODE_BLEND);
    d->Register();
    return d;
}

std::unique_ptr<Display> Display::OffScreen(int w, int h) {
    std::unique_ptr<Display> d(new Display());
    d->width = w;
    d->height = h;
    // An opaque target: SDL's fast alpha blitters want a destination without an alpha channel.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!target) throw std::runtime_error(std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError());
    d->target.reset(target);
    SDL_SetSurfaceBlendMode(target, SDL_BLENDMODE_NONE);
    d->renderer = SDL_CreateSoftwareRenderer(d->target.get());
    if (!d->renderer) throw std::runtime_error(std::string("SDL_CreateSoftwareRenderer: ") + SDL_GetError());
    d->software = true;
    SDL_SetRenderDrawBlendMode(d->renderer, SDL_BLENDMODE_BLEND);
    d->Register();
    return d;
}

Display::~Display() {
    if (renderer) {
        Live().erase(renderer);
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::Clear(const Color& c) {
    SDL_SetRenderDrawColor(renderer, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
}

void Display::Present() {
    SDL_RenderPresent(renderer);
}

SurfacePtr Display::ReadPixels() const {
    // A window's back buffer is scaled and letterboxed; screenshots are taken off-screen.
    if (!target) throw std::logic_error("pixels can only be read from an off-screen display");
    SurfacePtr out = MakeSurface(width, height);
    SDL_SetSurfaceBlendMode(target.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(target.get(), nullptr, out.get(), nullptr);
    return out;
}

void Display::SavePng(const std::string& path) const {
    SurfacePtr s = ReadPixels();
    if (IMG_SavePNG(s.get(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

void Display::WindowToDesign(int wx, int wy, float& dx, float& dy) const {
    if (!window) {
        dx = static_cast<float>(wx);
        dy = static_cast<float>(wy);
        return;
    }
    SDL_RenderWindowToLogical(renderer, wx, wy, &dx, &dy);
}

} // namespace Engine
