/*
 * Scatters the pieces of a broken melon: each point in PartsPoints gets a random template from
 * Parts, placed there, detached, pushed away from this object's position and handed to the map for
 * fading.
 */
#include "gameplay/MelonBreak.h"

#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameRandom.h"
#include "gameplay/MapController.h"
#include "gameplay/xBody2D.h"

namespace ProjectApp {

void MelonBreak::Start() {
    if (Parts.empty()) return;
    MapController* map = MapController::Instance();
    const Engine::Vector3 origin = GetTransform().Position();
    for (Engine::Transform* point : PartsPoints) {
        Engine::SceneObject& part = Parts[GameRandom::Index(Parts.size())](GetScene(), point);
        Engine::Transform& t = part.GetTransform();
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(0);
        t.SetLocalScale({1, 1});
        t.SetParent(nullptr, true);
        // Takes over the layer of the broken melon, so the parts collide as it did.
        part.SetLayer(GameObject().Layer());
        if (auto* body = part.GetComponent<Engine::RigidBody2D>())
            Tolvix::xBody2D::AddExplosionForce(*body, Force, origin, Radius);
        const auto sprites = part.GetComponentsInChildren<Engine::SpriteRenderer>();
        // Zero delay starts the fade at once; five steps of 0.1 s end it after about 0.5 s.
        if (!sprites.empty() && map) map->StartFading(*sprites.front(), 0.0f);
    }
}

} // namespace ProjectApp
