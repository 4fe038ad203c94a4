#pragma once

#include "engine/Vector.h"
#include "engine/art/Color.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SdlPtr.h"
#include "engine/render/WindowPlacement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Where frames go: a resizable window letterboxed to the design resolution, or an off-screen
// surface drawn by SDL's software renderer (headless runs, screenshots, benchmarks). The window
// sets no SDL logical size: SDL would then rewrite the mouse events into its logical layout, and
// the letterbox is applied here instead, so events arrive in window points and `WindowToScreen`
// is the one conversion.
class Display {
public:
    static constexpr int kDesignWidth = 1080;
    static constexpr int kDesignHeight = 1920;

    // Throws std::runtime_error with SDL's reason when no window can be opened.
    static std::unique_ptr<Display> OpenWindow(const std::string& title,
                                               const WindowPlacement& placement = {});
    static std::unique_ptr<Display> OffScreen(int width = kDesignWidth, int height = kDesignHeight);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
    // The off-screen frame itself (nullptr for a window), for drawing into it directly.
    SDL_Surface* Target() const { return target.get(); }
    bool IsWindow() const { return window != nullptr; }
    bool IsSoftware() const { return software; }
    int Width() const { return width; }   // design pixels
    int Height() const { return height; } // design pixels

    void Clear(const Color& c);
    void Present();
    // A copy of the last drawn frame; off-screen displays only.
    SurfacePtr ReadPixels() const;
    void SavePng(const std::string& path) const;

    // Identity of the display drawing with a renderer (0 for none), and whether one lives.
    static std::uint64_t IdOf(SDL_Renderer* renderer);
    static bool IsAlive(std::uint64_t id);

    // Window points (mouse, touch) to screen points in design pixels (bottom-left origin, y up),
    // through the letterbox of the window as it is now. Off-screen: the identity, flipped.
    Vector2 WindowToScreen(float wx, float wy) const;
    Letterbox CurrentLetterbox() const;

    // The window on the desktop: fullscreen on the desktop's resolution or back to its place.
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    bool Minimised() const;
    // Records the windowed size and place after the window moved or changed size (not while
    // fullscreen, maximised or minimised), and returns what to keep for the next run.
    void NoteWindowChanged();
    WindowPlacement Placement() const;
    SDL_Window* Window() const { return window; }

private:
    Display() = default;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SurfacePtr target;
    bool software = false;
    bool ownsVideo = false;
    int width = kDesignWidth, height = kDesignHeight;
    WindowPlacement windowed;
    std::uint64_t id = 0;
    void Register();
};

} // namespace Engine
