#include "platform/Vibrator.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

namespace Platform {

Vibrator* Vibrator::Find(bool create) {
    static Engine::Handle<Engine::Component> current;
    if (auto* live = dynamic_cast<Vibrator*>(current.get())) return live;
    if (!create || !Engine::Runtime::Exists()) return nullptr;
    Engine::Scene& scene = Engine::Runtime::Current().GetScene();
    Engine::SceneObject& object = scene.CreateObject("[Vibrator]");
    scene.KeepAcrossLoads(object);
    auto& vibrator = object.AddComponent<Vibrator>();
    current = vibrator.GetHandle();
    return &vibrator;
}

void Vibrator::Vibrate(std::int64_t milliseconds) {
    Vibrate({0, milliseconds}, -1);
}

void Vibrator::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    if (Vibrator* vibrator = Find(true)) vibrator->Play(pattern, repeat);
}

void Vibrator::Cancel() {
    if (Vibrator* vibrator = Find(false)) vibrator->Play({}, -1);
}

bool Vibrator::Buzzing() {
    const Vibrator* vibrator = Find(false);
    return vibrator && vibrator->on;
}

void Vibrator::Awake() {
    // The nudge is taken back after the frame is drawn, so whatever moves the camera next frame
    // (scrolling, shakes) starts from where it left it.
    endOfFrame = Engine::Runtime::Current().AddEndOfFrameHook([this] { Undo(); });
}

void Vibrator::OnDestroy() {
    Undo();
    if (Engine::Runtime::Exists()) Engine::Runtime::Current().RemoveHook(endOfFrame);
}

void Vibrator::Play(const std::vector<std::int64_t>& newPattern, int newRepeat) {
    pattern = newPattern;
    repeat = newRepeat >= 0 && static_cast<std::size_t>(newRepeat) < pattern.size() ? newRepeat : -1;
    index = 0;
    inSegment = 0;
    // A pattern starts with its wait; zero-length segments are passed at once.
    Advance(0);
}

void Vibrator::Advance(double seconds) {
    inSegment += seconds;
    while (index < pattern.size() && inSegment * 1000.0 + 1e-3 >= static_cast<double>(pattern[index])) {
        inSegment -= static_cast<double>(pattern[index]) / 1000.0;
        ++index;
        if (index == pattern.size() && repeat >= 0) {
            index = static_cast<std::size_t>(repeat);
            // A looping pattern of nothing but zeros would spin here for ever.
            bool allZero = true;
            for (std::size_t i = index; i < pattern.size(); ++i)
                allZero = allZero && pattern[i] <= 0;
            if (allZero) index = pattern.size();
        }
    }
    on = index < pattern.size() && index % 2 == 1;
}

void Vibrator::LateUpdate() {
    Advance(Engine::Time::Get().unscaledDeltaTime);
    if (!on) return;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    // Side to side with a little lift: the feel of a buzz, not of an earthquake.
    flip = (flip + 1) % 4;
    static constexpr float xs[4] = {1, -1, 0.6f, -0.6f};
    applied = {NudgeUnits * xs[flip], NudgeUnits * 0.35f * (flip % 2 == 0 ? 1.0f : -1.0f), 0};
    Engine::Transform& t = camera->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + applied);
    nudged = camera->GetHandle();
}

void Vibrator::Undo() {
    if (Engine::Component* camera = nudged.get()) {
        Engine::Transform& t = camera->GetTransform();
        t.SetLocalPosition(t.LocalPosition() - applied);
    }
    nudged = {};
    applied = {0, 0, 0};
}

} // namespace Platform
