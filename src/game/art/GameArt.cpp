#include "game/art/GameArt.h"

#include "engine/EngineLog.h"
#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>

namespace ProjectApp {

std::map<std::string, Engine::SpritePtr> GameArt::BakeAll() {
    std::vector<std::function<Art::SpriteList()>> jobs{Art::BakeLane,     Art::BakeUi,     Art::BakeBalls,
                                                       Art::BakeSkittles, Art::BakePieces, Art::BakeEffects};
    for (int i = 0; i < ArtCatalog::kThrowerCount; ++i)
        jobs.emplace_back([i] { return Art::BakeThrower(i); });
    // The families share nothing, so they bake side by side.
    std::vector<std::future<Art::SpriteList>> running;
    running.reserve(jobs.size());
    for (auto& job : jobs)
        running.push_back(std::async(std::launch::async, job));
    std::map<std::string, Engine::SpritePtr> all;
    for (auto& r : running)
        for (Engine::SpritePtr& s : r.get()) {
            std::string name = s->Name();
            if (!all.emplace(name, std::move(s)).second)
                throw std::logic_error("sprite \"" + name + "\" is baked twice");
        }
    return all;
}

GameArt::GameArt() {
    const auto start = std::chrono::steady_clock::now();
    sprites = BakeAll();
    bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Engine::EngineLog::Info("[GameArt]baked " + std::to_string(sprites.size()) + " sprites in " +
                            std::to_string(static_cast<int>(bakeMilliseconds + 0.5)) + " ms");
}

GameArt& GameArt::Instance() {
    static GameArt art;
    return art;
}

Engine::SpritePtr GameArt::Get(const std::string& name) const {
    auto it = sprites.find(name);
    if (it == sprites.end()) throw std::out_of_range("no sprite named \"" + name + "\"");
    return it->second;
}

bool GameArt::Has(const std::string& name) const {
    return sprites.contains(name);
}

std::vector<std::string> GameArt::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites.size());
    for (const auto& [name, sprite] : sprites)
        names.push_back(name);
    return names;
}

} // namespace ProjectApp
