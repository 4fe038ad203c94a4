/*
 * Flies a money label with two tweens and hands it back when the rise ends. Launch can run many
 * times on one object, so it resets whatever the last flight left behind. The caller must place
 * the label first, because the rise starts from its current position.
 */
#include "ui/FlyLabel.h"

#include "engine/Scene.h"
#include "engine/anim/Tween.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Label.h"
#include "ui/Interface.h"

namespace ProjectApp {

void FlyLabel::Launch(std::string_view money) {
    // A label flown again must not feel its last flight's tweens.
    rise.Kill();
    fade.Kill();
    text.assign("+$");
    text += money;
    if (MoneyLabel) MoneyLabel->SetText(text);
    Engine::Transform& t = GetTransform();
    Engine::Vector3 to = t.LocalPosition();
    to.y += Rise;
    // The tween callbacks hold a handle, since the object may be gone before they run.
    Engine::Handle<Engine::SceneObject> self = GameObject().GetHandle();
    rise = Engine::Tween::MoveLocal(t, to, Lifetime).SetEase(Engine::Ease::OutQuad).OnComplete([self] {
        if (Engine::SceneObject* o = self.get())
            if (auto* label = o->GetComponent<FlyLabel>()) label->Destroy();
    });
    if (auto* fader = GetComponent<Engine::GroupFader>()) {
        // The previous flight ended at alpha 0.
        fader->alpha = 1.0f;
        fade = Engine::Tween::Value(1.0f, 0.0f, Lifetime * 0.5f, [self, fader](float a) {
                   // The fade waits half the lifetime and lasts the other half, so it ends
                   // together with the rise at 1 second.
                   if (self.alive()) fader->alpha = a;
               }).SetDelay(Lifetime * 0.5f);
    }
}

void FlyLabel::Destroy() {
    if (Interface* hud = Interface::Instance())
        hud->PutAwayFlyLabel(*this);
    else
        Engine::Destroy(GameObject());
}

} // namespace ProjectApp
