#pragma once
// The base application component on "[Application]": start, restart from a clean slate, focus,
// pause, quit, and the Home/Back keys on Android.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/HookList.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace Quillon {

enum class AppKey { Home, Escape };

class FApplication : public Engine::Component {
public:
    virtual void Init();
    virtual void Enable();
    virtual void Restart();
    virtual void Quit();
    virtual void OnClickKeyCodeHome();
    virtual void OnClickKeyCodeEscape();

    void CreateEnvironment();
    Engine::Routine OnRestart();
    void CloseApp();
    // Destroys every root that does not persist; returns them, to wait until they are gone.
    std::vector<Engine::Handle<Engine::SceneObject>> ClearAllObjects();
    // False (keep) for objects under the persistent roots.
    static bool IsCanDestroyObj(const Engine::SceneObject& obj);

    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool pause);
    void OnApplicationQuit();

    static bool IsAppQuit() noexcept { return s_isAppQuit; }
    bool IsRestart() const noexcept { return isRestart; }
    int RestartCount() const noexcept { return restartCount; }
    bool IsAppFocus() const noexcept { return isAppFocus; }
    bool IsAppPause() const noexcept { return isAppPause; }
    std::int64_t LastFocusFlaseTime() const noexcept { return lastFocusFlaseTime; }
    void SetIsRestart(bool value) { isRestart = value; }
    void SetRestartCount(int value) { restartCount = value; }
    void SetIsAppFocus(bool value) { isAppFocus = value; }
    void SetIsAppPause(bool value) { isAppPause = value; }
    void SetLastFocusFlaseTime(std::int64_t value) { lastFocusFlaseTime = value; }

    // Which keys went down this frame; set by the input layer of a phone build.
    static inline std::function<bool(AppKey)> KeyDownThisFrame;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static inline bool s_isAppQuit = false;
    bool isRestart = false;
    std::int32_t restartCount = 0;
    bool isAppFocus = false;
    bool isAppPause = false;
    std::int64_t lastFocusFlaseTime = 0;
    Engine::HookId focusHook = 0, pauseHook = 0, quitHook = 0;
};

} // namespace Quillon
