#pragma once
// Application facade: the running application, the logged-in user, and the loading, wait and
// tip screens, which it only announces on the application dispatcher.
#include <functional>
#include <string>

namespace Quillon {

class FApplication;

struct UserInfo {
    std::string userId;
};

struct WaitTimeActionClass {
    float waitTime = 0.0f;
    std::function<void()> action;
};

class App {
public:
    static inline FApplication* currApplication = nullptr;
    static inline Quillon::UserInfo UserInfo;

    // Stores it, then runs its Init and Enable.
    static void InitApplication(FApplication* application);
    static void Restart();
    static void Quit();

    static void DisplayLoadingUI();
    static void HideLoadingUI(bool isDelay);
    static void SetLoadingUIInfo(const std::string& info);
    static void SetLoadingUIProgress(int progress, bool isDelay);
    static void SetLoadingUI(const std::string& info, int progress);
    static void SetLoadingUIProgressComplete(bool isDelay);
    static void DisplayWaitTimeUI(float funcTime, std::function<void()> func);
    static void DisplayWaitUI();
    static void HideWaitUI();
    static void ShowTipsUI(const std::string& text);
    static void ShowPlatformTipsUI(const std::string& text);
};

} // namespace Quillon
