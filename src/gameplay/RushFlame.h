#pragma once
// The flame that trails a ball during rush mode; it goes when the ball or the rush does.
#include <any>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace ProjectApp {

class RushFlame : public Engine::Component {
public:
    Engine::Handle<Engine::SceneObject> myTraget;
    Engine::Transform* myTransform = nullptr;

    void Awake() override { myTransform = &GetTransform(); }
    void OnMessage(const std::string& name, const std::any& arg) override;
    void Set(Engine::Transform& Target);
    void Update() override;
};

} // namespace ProjectApp
