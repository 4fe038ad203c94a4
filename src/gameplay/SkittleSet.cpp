/*
 * Fills the set's points with skittles and later hands them over to another parent. Both Init
 * versions start a fresh AllSkittles list and put at most one skittle on each point, taken from
 * the map's pools or built from a template, then pass it through Place for its layer, colour and
 * order. Launch works on that list, so it has to follow an Init, and it leaves the list empty.
 */
#include "gameplay/SkittleSet.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/MapController.h"
#include "gameplay/Skittle.h"

namespace ProjectApp {

void SkittleSet::Init(int kind, int count, int ForceLayer) {
    AllSkittles.clear();
    MapController* map = MapController::Instance();
    if (!map || !map->SkittlePools) return;
    // The points cap the count: 12 asked for with 10 points gives 10, and zero or less gives none.
    const int n = std::min(count, static_cast<int>(SkittlesPoints.size()));
    for (int i = 0; i < n; ++i) {
        SkittlesPoints[static_cast<std::size_t>(i)]->Object().SetActive(true);
        Skittle* skittle = map->SkittlePools->Spawn(kind);
        // A failed spawn leaves its point empty. Later skittles keep their own point index, so
        // their layer preset doesn't shift.
        if (!skittle) continue;
        Engine::Transform& t = skittle->GetTransform();
        t.SetParent(SkittlesPoints[static_cast<std::size_t>(i)]);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(0);
        t.SetLocalScale({SkittleScale, SkittleScale});
        skittle->FindLevel();
        Place(*skittle, i, ForceLayer);
    }
}

void SkittleSet::Init(const Engine::Template& skittle, int count, int ForceLayer) {
    AllSkittles.clear();
    const int n = std::min(count, static_cast<int>(SkittlesPoints.size()));
    for (int i = 0; i < n; ++i) {
        Engine::Transform* point = SkittlesPoints[static_cast<std::size_t>(i)];
        point->Object().SetActive(true);
        Engine::SceneObject& made = skittle(GetScene(), point);
        if (Skittle* s = made.GetComponent<Skittle>()) Place(*s, i, ForceLayer);
    }
}

void SkittleSet::Place(Skittle& skittle, int index, int ForceLayer) {
    const Storage::PhysicsLayerPreset* preset = nullptr;
    // The first match wins, so presets must run from the highest FromID down. With 6, 3, 0, index
    // 4 skips 6 and takes 3; with 0 listed first, that preset would take every index.
    for (const auto& layer : Layers)
        if (layer.FromID <= index) {
            preset = &layer;
            break;
        }
    if (preset) {
        skittle.GameObject().SetLayer(preset->Layer);
        skittle.SetMyRender(preset->LayerColor, preset->Order, ForceLayer);
    } else {
        skittle.SetMyRender(Engine::Color::White(), 2, ForceLayer);
    }
    AllSkittles.push_back(&skittle);
}

void SkittleSet::Launch(Engine::Transform& parent) {
    GetTransform().SetParent(&parent, true);
    for (Skittle* skittle : AllSkittles) {
        if (skittle->myCollision) skittle->myCollision->SetEnabled(true);
        // Moved to the new parent before the set is switched off or destroyed below, so the
        // skittle doesn't depend on what happens to the set.
        skittle->GetTransform().SetParent(&parent, true);
        if (skittle->myBody) skittle->myBody->SetConstraints(Engine::FreezeNone);
        if (skittle->myRenderer) skittle->myRenderer->maskInteraction = Engine::MaskInteraction::None;
    }
    // The set lets go of the skittles here; a second Launch without a new Init would move none.
    AllSkittles.clear();
    if (reusable)
        GameObject().SetActive(false);
    else
        Engine::Destroy(GameObject());
}

} // namespace ProjectApp
