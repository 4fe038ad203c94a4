/*
 * Gathers the bake jobs of all families, runs them on a few threads and keeps the sprites in a map
 * by name. The first call to Instance does the whole bake inside the constructor and blocks until
 * it is done; after that Get, Has and Names only read the map.
 */
#include "game/art/GameArt.h"

#include "engine/EngineLog.h"
#include "game/art/ArtFamilies.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

namespace ProjectApp {

std::map<std::string, Engine::SpritePtr> GameArt::BakeAll() {
    Art::BakeJobs jobs;
    for (Art::BakeJobs (*family)() :
         {Art::LaneJobs, Art::UiJobs, Art::BoostJobs, Art::ThrowerJobs, Art::BallJobs, Art::SkittleJobs,
          Art::PieceJobs, Art::EffectJobs, Art::TutorialJobs, Art::RewardJobs}) {
        Art::BakeJobs more = family();
        std::move(more.begin(), more.end(), std::back_inserter(jobs));
    }
    // The jobs share nothing, so a few threads take them in turn; the first failure is kept and
    // thrown once all have stopped.
    std::vector<Art::SpriteList> baked(jobs.size());
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        // The atomic increment gives each index to one thread, so every slot of baked has a single
        // writer and needs no lock.
        for (size_t i = next++; i < jobs.size() && !failed; i = next++) {
            try {
                baked[i] = jobs[i]();
            } catch (...) {
                // Only the thread that flips the flag writes failure; the others see true and
                // leave it alone.
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0 when unknown; the clamp makes that 1, and the calling
    // thread then does all the work.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    {
        // Leaving this scope joins the helpers, so baked and failure are complete when read below.
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);

    std::map<std::string, Engine::SpritePtr> all;
    for (Art::SpriteList& list : baked)
        for (Engine::SpritePtr& s : list) {
            // Copied first, because the sprite pointer is moved from on the next line.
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
