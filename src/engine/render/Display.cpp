#include "engine/render/Display.h"

#include "engine/render/Blitter.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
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

namespace {

// A saved place counts only while it still lies on a screen (one may have been unplugged since);
// a saved size is cut down to the screen it opens on.
void FitOnScreens(WindowPlacement& p) {
    const int screens = SDL_GetNumVideoDisplays();
    int screen = 0;
    bool onScreen = false;
    for (int i = 0; i < screens && p.x && p.y; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        // Its title bar (the top 40 points) must be reachable to move it.
        const SDL_Rect top{*p.x, *p.y, p.width, 40};
        SDL_Rect overlap;
        if (SDL_IntersectRect(&top, &b, &overlap) && overlap.w >= 100) {
            screen = i;
            onScreen = true;
            break;
        }
    }
    if (!onScreen) p.x = p.y = std::nullopt;
    SDL_Rect usable;
    if (screens > 0 && SDL_GetDisplayUsableBounds(screen, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        p.width =
            std::clamp(p.width, WindowPlacement::MinWidth, std::max(WindowPlacement::MinWidth, usable.w));
        p.height =
            std::clamp(p.height, WindowPlacement::MinHeight, std::max(WindowPlacement::MinHeight, usable.h));
    }
}

} // namespace

std::unique_ptr<Display> Display::OpenWindow(const std::string& title, const WindowPlacement& placement) {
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
    WindowPlacement p = placement;
    FitOnScreens(p);
    const int x = p.x ? *p.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = p.y ? *p.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    // High-DPI: the renderer draws at the screen's own pixels (more than the window's points),
    // so the picture is as sharp as the screen.
    d->window = SDL_CreateWindow(title.c_str(), x, y, p.width, p.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(d->window, WindowPlacement::MinWidth, WindowPlacement::MinHeight);
    d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer) {
        d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
        d->software = true;
    }
    if (!d->renderer) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetRenderDrawBlendMode(d->renderer, SDL_BLENDMODE_BLEND);
    d->windowed = p;
    d->NoteWindowChanged();
    if (p.fullscreen) d->SetFullscreen(true);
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
    SDL_RenderSetClipRect(renderer, nullptr);
    if (window) {
        // The window may have changed size since the last frame; the bars are what the clear
        // leaves outside the viewport (it clears the whole output).
        const Letterbox box = CurrentLetterbox();
        SDL_RenderSetScale(renderer, box.scale, box.scale);
        const SDL_Rect view{box.offsetX, box.offsetY, kDesignWidth, kDesignHeight};
        SDL_RenderSetViewport(renderer, &view);
    }
    if (target) {
        SDL_RenderFlush(renderer);
        FillSurface(target.get(), c);
        return;
    }
    SDL_SetRenderDrawColor(renderer, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderClear(renderer);
}

void Display::Present() {
    SDL_RenderPresent(renderer);
    // SDL rewrites finger positions into the fractions of the viewport set when the events are
    // read; between frames that is the whole window again, so fingers arrive as window fractions.
    if (window) SDL_RenderSetViewport(renderer, nullptr);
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

Letterbox Display::CurrentLetterbox() const {
    if (!window) return {};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) ow = ww, oh = wh;
    return Letterbox::Fit(ww, wh, ow, oh);
}

Vector2 Display::WindowToScreen(float wx, float wy) const {
    return CurrentLetterbox().WindowToScreen(wx, wy);
}

void Display::SetFullscreen(bool on) {
    if (!window || on == Fullscreen()) return;
    // The desktop's own resolution: no mode switch, and the letterbox fills the rest.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        throw std::runtime_error(std::string("fullscreen: ") + SDL_GetError());
}

bool Display::Fullscreen() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Display::Minimised() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Display::NoteWindowChanged() {
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    // SDL reports where the content is but places a new window by its frame: keep the frame's
    // corner, or the window would creep down by its title bar at every start.
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    windowed.x = x - left;
    windowed.y = y - top;
}

WindowPlacement Display::Placement() const {
    WindowPlacement p = windowed;
    p.fullscreen = Fullscreen();
    return p;
}

} // namespace Engine
