#pragma once

#include "engine/art/Color.h"
#include "engine/render/SdlPtr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Where frames go: a resizable window letterboxed to the design resolution, or an off-screen
// surface drawn by SDL's software renderer (headless runs, screenshots, benchmarks).
class Display {
public:
    static constexpr int kDesignWidth = 1080;
    static constexpr int kDesignHeight = 1920;

    // Throws std::runtime_error with SDL's reason when no window can be opened.
    static std::unique_ptr<Display> OpenWindow(const std::string& title, int width = 540, int height = 960);
    static std::unique_ptr<Display> OffScreen(int width = kDesignWidth, int height = kDesignHeight);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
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

    // Window pixels (mouse, touch) to design pixels, through the letterbox.
    void WindowToDesign(int wx, int wy, float& dx, float& dy) const;

private:
    Display() = default;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SurfacePtr target;
    bool software = false;
    bool ownsVideo = false;
    int width = kDesignWidth, height = kDesignHeight;
    std::uint64_t id = 0;
    void Register();
};

} // namespace Engine
