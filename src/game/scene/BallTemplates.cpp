/*
 * Builds one factory per ball kind, placed in the list at the index of its kind. Nothing is
 * created until a factory is called with a scene and a parent; each call then makes a new tagged
 * ball with its sprite, body, collider and Ball component.
 */
#include <numbers>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/ArtCatalog.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/GameTuning.h"
#include "game/scene/SceneParts.h"
#include "gameplay/Ball.h"
#include "gameplay/PhysicsLayers.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;

std::vector<Engine::Template> Balls() {
    std::vector<Engine::Template> list;
    for (int kind = 0; kind < ArtCatalog::kBallKinds; ++kind)
        list.push_back([kind](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
            // The kind is captured by value because the factory runs after the loop variable is
            // gone.
            Engine::SceneObject& o = scene.CreateObject("ball_" + std::to_string(kind), parent);
            o.SetTag(Ball::Tag);
            o.SetLayer(PhysicsLayers::Ball);
            AddSprite(o, "ball/" + std::to_string(kind), "Default", 2);
            o.AddComponent<Engine::RigidBody2D>(Engine::BodyType::Dynamic);
            auto& circle = o.AddComponent<Engine::CircleCollider2D>();
            circle.radius = ArtCatalog::kBallRadius / Tuning::PixelsPerUnit;
            // Derived from the circle's area, so the radius must be set first: a radius of 0.5
            // gives about 0.785.
            circle.density = UnitMassDensity(std::numbers::pi_v<float> * circle.radius * circle.radius);
            circle.friction = 0;
            o.AddComponent<Ball>();
            return o;
        });
    return list;
}

} // namespace ProjectApp::GameTemplates
