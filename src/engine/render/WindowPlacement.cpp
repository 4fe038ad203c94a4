/*
 * Keeps the window's size, place and fullscreen flag in a small JSON file. Load starts from the
 * defaults and takes over just the values that pass its checks, so a damaged entry costs that
 * setting and not the rest.
 */
#include "engine/render/WindowPlacement.h"

#include "engine/FileIO.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <system_error>

namespace Engine {

WindowPlacement WindowPlacement::Load(const std::filesystem::path& dataFolder) {
    WindowPlacement p;
    const std::optional<std::string> text = FileIO::ReadAll(dataFolder / FileName);
    if (!text) return p;
    // With exceptions turned off, malformed text yields a discarded value, which the object check
    // below rejects.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return p;
    const auto number = [&doc](const char* key) -> std::optional<int> {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
        const auto v = it->get<std::int64_t>();
        // The range is checked in 64 bits, before narrowing: 5000000000 is dropped, not wrapped
        // into an int.
        if (v < -100000 || v > 100000) return std::nullopt;
        return static_cast<int>(v);
    };
    const std::optional<int> w = number("width"), h = number("height");
    // Size counts as a pair: width 800 with height 100 leaves both defaults, 540 x 960.
    if (w && h && *w >= MinWidth && *h >= MinHeight) {
        p.width = *w;
        p.height = *h;
    }
    p.x = number("x");
    p.y = number("y");
    if (!p.x || !p.y) p.x = p.y = std::nullopt;
    if (const auto it = doc.find("fullscreen"); it != doc.end() && it->is_boolean())
        p.fullscreen = it->get<bool>();
    return p;
}

void WindowPlacement::Save(const std::filesystem::path& dataFolder) const {
    nlohmann::json doc = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    if (x && y) {
        doc["x"] = *x;
        doc["y"] = *y;
    }
    try {
        FileIO::WriteAtomically(dataFolder / FileName, doc.dump() + "\n");
    } catch (const std::system_error& e) {
        throw std::runtime_error("cannot keep the window's place: " + std::string(e.what()));
    }
}

} // namespace Engine
