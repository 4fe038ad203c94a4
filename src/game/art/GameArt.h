#pragma once

#include "engine/render/Sprite.h"

#include <map>
#include <string>
#include <vector>

namespace ProjectApp {

// Every picture of the game, drawn in code and baked once per process on first use. Names and
// the facts the templates need about them are in ArtCatalog.h.
class GameArt {
public:
    static GameArt& Instance();

    // Throws std::out_of_range naming the sprite.
    Engine::SpritePtr Get(const std::string& name) const;
    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const; // sorted
    // Wall-clock time the bake took, for the start-up log line and the benchmark.
    double BakeMilliseconds() const { return bakeMilliseconds; }

    // Bakes a fresh set without touching the shared one (the benchmark measures this).
    static std::map<std::string, Engine::SpritePtr> BakeAll();

private:
    GameArt();
    std::map<std::string, Engine::SpritePtr> sprites;
    double bakeMilliseconds = 0;
};

} // namespace ProjectApp
