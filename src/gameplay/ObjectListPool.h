#pragma once
// Pools of scene objects by kind (balls, skittles): one template per kind id, one stack of idle
// objects per kind, at most `max` idle objects kept per kind. T is the pooled component; it
// offers OnCreate, OnSpawn, OnDespawn and the fields PoolId and Pool.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Scene.h"
#include "engine/Template.h"

namespace ProjectApp {

class ObjectListPoolStats {
public:
    // Objects made by every pool since start-up.
    static inline std::size_t createCnt = 0;
};

template <class T> class ObjectListPool {
public:
    static constexpr int DefaultMax = 30;

    ObjectListPool(Engine::Scene& scene, std::vector<Engine::Template> templates, int max = DefaultMax)
        : scene(scene), templates(std::move(templates)), max(max), pools(this->templates.size()) {
        for (auto& stack : pools)
            stack.reserve(static_cast<std::size_t>(max));
    }

    // Nothing for an id outside the template range.
    T* Spawn(int id) {
        if (id < 0 || id >= static_cast<int>(templates.size())) return nullptr;
        auto& stack = pools[static_cast<std::size_t>(id)];
        T* item = nullptr;
        if (stack.empty()) {
            Engine::SceneObject& made = templates[static_cast<std::size_t>(id)](scene, nullptr);
            item = made.GetComponent<T>();
            item->OnCreate();
            item->PoolId = id;
            item->Pool = this;
            ++ObjectListPoolStats::createCnt;
        } else {
            item = stack.back();
            stack.pop_back();
        }
        item->OnSpawn();
        return item;
    }

    // Back on its stack; destroyed when it belongs to no pool or its stack is full.
    void Despawn(T& item) {
        if (item.Pool == this && item.PoolId >= 0 && item.PoolId < static_cast<int>(pools.size())) {
            auto& stack = pools[static_cast<std::size_t>(item.PoolId)];
            if (std::find(stack.begin(), stack.end(), &item) != stack.end()) return;
            if (static_cast<int>(stack.size()) < max) {
                stack.push_back(&item);
                item.OnDespawn();
                return;
            }
        }
        Engine::Destroy(item.GameObject());
    }

    std::size_t Idle(int id) const { return pools.at(static_cast<std::size_t>(id)).size(); }
    std::size_t Kinds() const { return templates.size(); }

private:
    Engine::Scene& scene;
    std::vector<Engine::Template> templates;
    int max;
    std::vector<std::vector<T*>> pools;
};

} // namespace ProjectApp
