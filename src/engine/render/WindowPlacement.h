#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// The window's size and place on the desktop, kept in the data folder between runs. Size and
// place are of the windowed state; a window left in fullscreen comes back in fullscreen and
// returns to that size and place when it leaves it.
struct WindowPlacement {
    static constexpr const char* FileName = "Window.json";
    static constexpr int MinWidth = 270, MinHeight = 480;

    int width = 540, height = 960;
    std::optional<int> x, y; // none: centred on the first screen
    bool fullscreen = false;

    // What was saved there; the defaults when nothing (or nothing readable) was.
    static WindowPlacement Load(const std::filesystem::path& dataFolder);
    // Throws std::runtime_error when the file cannot be written.
    void Save(const std::filesystem::path& dataFolder) const;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

} // namespace Engine
