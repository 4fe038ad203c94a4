#pragma once
// The developer window: add levels and coins, unlock lanes, upgrade a lane, clear the data,
// switch the language; and the ad SDK's demonstration: a rewarded video, an interstitial and the
// banner on demand, with the SDK's callbacks listed as they arrive; the switch of the developer
// hotkeys. Opened by its button and by Home in debug builds of the channel, and by Home in a
// scripted run of any build: a player of a release build has no way to it.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/HookList.h"

namespace Engine {
class Label;
class Scene;
} // namespace Engine

namespace Platform {
struct CallbackNote;
}

namespace ProjectApp {

class DebugWindow : public Engine::Component {
public:
    static constexpr int LevelsPerClick = 10;
    static constexpr const char* CoinsPerClick = "1000000000000";
    static constexpr std::size_t CallbackLines = 8;
    static constexpr const char* WindowName = "[DebugWindow]";
    static constexpr int WindowOrder = 90; // over the game's windows and the tutorial

    // Builds the opening button under the HUD's tree and the window (closed) as a UI root.
    static DebugWindow& Create(Engine::Scene& scene, Engine::Transform& hud);

    Engine::Handle<Engine::SceneObject> window;
    Engine::SceneObject* GMBtnGo = nullptr; // the DEV button
    Engine::Label* laneLabel = nullptr;
    Engine::Label* message = nullptr;
    Engine::Label* adsStatus = nullptr;
    std::vector<Engine::Label*> callbackRows; // newest on top
    int lane = 0;

    Engine::Label* hotkeysLabel = nullptr;

    // Whether Home opens the window in this run.
    static bool Available();
    bool IsOpen() const;
    void Toggle();
    void SwitchHotkeys();
    // What the ad SDK called back, newest first; the oldest go beyond CallbackLines.
    const std::deque<std::string>& Callbacks() const { return callbacks; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::deque<std::string> callbacks;
    Engine::HookId observer = 0;

    void Do(const char* what, void (*command)(DebugWindow&));
    void ShowLane();
    void ShowHotkeys();
    void ShowVideo();
    void ShowInterstitial();
    void ToggleBanner();
    void Heard(const Platform::CallbackNote& note);
    void AddLine(const std::string& line);
    void ShowAdsStatus();
};

} // namespace ProjectApp
