#include "ui/FlyLabel.h"

#include "engine/Scene.h"
#include "engine/anim/Tween.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Label.h"

namespace ProjectApp {

void FlyLabel::OnMessage(const std::string& name, const std::any& arg) {
    if (name != "Launch") return;
    if (MoneyLabel) MoneyLabel->SetText("+$" + std::any_cast<std::string>(arg));
    Engine::Transform& t = GetTransform();
    Engine::Vector3 to = t.LocalPosition();
    to.y += Rise;
    Engine::Handle<Engine::SceneObject> self = GameObject().GetHandle();
    Engine::Tween::MoveLocal(t, to, Lifetime).SetEase(Engine::Ease::OutQuad).OnComplete([self] {
        if (Engine::SceneObject* o = self.get())
            if (auto* label = o->GetComponent<FlyLabel>()) label->Destroy();
    });
    if (auto* fader = GetComponent<Engine::GroupFader>())
        Engine::Tween::Value(1.0f, 0.0f, Lifetime * 0.5f, [self, fader](float a) {
            if (self.alive()) fader->alpha = a;
        }).SetDelay(Lifetime * 0.5f);
}

void FlyLabel::Destroy() {
    Engine::Destroy(GameObject());
}

} // namespace ProjectApp
