#pragma once
// The application as the game sees it: its folders, focus and pause state, quit, and the facts
// about the platform it runs on. Focus, pause and quit are raised by the window layer (or tests).
#include <filesystem>
#include <functional>
#include <string>

#include "engine/HookList.h"

namespace Engine {

// Desktop Linux is none of the phone platforms the game asks about.
enum class RuntimePlatform { LinuxDesktop, Android, IPhone };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    Application(std::filesystem::path dataPath, std::filesystem::path assetsPath);

    const std::filesystem::path& DataPath() const { return dataPath_; }
    const std::filesystem::path& AssetsPath() const { return assetsPath_; }

    RuntimePlatform Platform() const { return RuntimePlatform::LinuxDesktop; }
    bool IsEditor() const { return false; }
    static std::string Version();
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; } // <= 0: unpaced
    NetworkReachability InternetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

    bool IsFocused() const { return focused_; }
    bool IsPaused() const { return paused_; }
    HookId OnFocus(std::function<void(bool focused)> listener) { return focus_.Add(std::move(listener)); }
    HookId OnPause(std::function<void(bool paused)> listener) { return pause_.Add(std::move(listener)); }
    HookId OnQuit(std::function<void()> listener) { return quit_.Add(std::move(listener)); }
    void RemoveListener(HookId id);
    void RaiseFocus(bool focused);
    void RaisePause(bool paused);
    void RaiseQuit();

    // Asks the main loop to stop after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Defaults for the folders: the per-user data folder, and the packaged assets next to the
    // executable, else the source tree's.
    static std::filesystem::path DefaultDataPath();
    static std::filesystem::path DefaultAssetsPath();

private:
    std::filesystem::path dataPath_;
    std::filesystem::path assetsPath_;
    int targetFrameRate_ = 60;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool focused_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    HookList<bool> focus_;
    HookList<bool> pause_;
    HookList<> quit_;
};

} // namespace Engine
