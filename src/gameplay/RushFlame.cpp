/*
 * Keeps a flame on a moving target: a "Set" message hands over the target, and each Update copies
 * its position or destroys the flame. Set has to come before the first Update, since an empty
 * handle counts as a lost target.
 */
#include "gameplay/RushFlame.h"

#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/MapController.h"

namespace ProjectApp {

void RushFlame::OnMessage(const std::string& name, const std::any& arg) {
    if (name != "Set") return;
    if (auto* const* target = std::any_cast<Engine::Transform*>(&arg); target && *target) Set(**target);
}

void RushFlame::Set(Engine::Transform& Target) {
    myTraget = Target.Object().GetHandle();
    const auto targetSprites = Target.Object().GetComponentsInChildren<Engine::SpriteRenderer>();
    const auto ownSprites = GameObject().GetComponentsInChildren<Engine::SpriteRenderer>();
    // Sharing the target's sorting layer keeps the flame drawn among that lane's sprites.
    if (!targetSprites.empty() && !ownSprites.empty())
        ownSprites.front()->SetSortingLayer(targetSprites.front()->SortingLayerName());
}

void RushFlame::Update() {
    MapController* map = MapController::Instance();
    if (!myTraget.alive() || !myTraget->ActiveInHierarchy() || !map || !map->InRush) {
        Engine::Destroy(GameObject());
        return;
    }
    myTransform->SetPosition(myTraget->GetTransform().Position());
}

} // namespace ProjectApp
