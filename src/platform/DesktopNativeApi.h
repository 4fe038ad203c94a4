#pragma once
// The desktop's native side: real answers for every prefixed method the game's channel calls,
// registered into NativeApi's static instance under the class name the channel looks up, and the
// callbacks back into the game's receiver object by name.
#include "platform/AnalyticsLog.h"
#include "platform/CrashReportFile.h"
#include "platform/DeviceFacts.h"
#include "platform/NativeApi.h"
#include "platform/NetworkState.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Runtime;
}

namespace Platform {

struct DesktopSettings {
    std::string apiPrefix;
    std::filesystem::path dataDir;
    std::string packageName;
    std::string versionName;
    std::int32_t versionCode = 0;
    std::string distributionChannel = "desktop";
#ifdef PINVALE_DEBUG
    bool debugBuild = true;
#else
    bool debugBuild = false;
#endif
    // A forced network kind ("none" for no network) in place of the host's interfaces.
    std::optional<std::string> networkOverride;
    FactSources facts = FactSources::Host();
    // Seconds of real time between two looks at the host's interfaces.
    double networkPollInterval = 2.0;
};

class DesktopNativeApi {
public:
    static constexpr const char* ClassName = "com.marrowind.quendra.QuendraApi";
    static constexpr const char* ReceiverName = "[Channel]";

    // Delivers a callback to a scene object by name with one text argument. Called on the main
    // thread; the receiver only queues work for a later frame.
    using CallbackSink =
        std::function<void(const std::string& object, const std::string& method, const std::string& arg)>;

    // Registers the desktop methods into NativeApi::Instance() and that instance under ClassName.
    static DesktopNativeApi& Install(DesktopSettings settings, CallbackSink sink);
    // Install for a running game: callbacks go to the scene's objects, the network is watched on
    // the runtime's frames, and an empty data folder means the runtime's.
    static DesktopNativeApi& InstallOn(Engine::Runtime& runtime, DesktopSettings settings);
    static void Uninstall();
    // nullptr before Install.
    static DesktopNativeApi* Current();
    // Delivers to the active object of that name in the current runtime's scene, as a message
    // carrying the text; an object that is not there is reported and the callback dropped.
    static CallbackSink SceneSink();

    // Looks at the network once per frame of `runtime` (throttled by the poll interval) and keeps
    // the application's reachability in step with it. Detached by Uninstall.
    void AttachTo(Engine::Runtime& runtime);

    // The host network now: the override when set, else the interfaces.
    NetworkState Network() const;
    void SetNetworkOverride(std::optional<std::string> kind);
    // Looks at the network and calls the receiver's "networkStatusChanged" when availability moved
    // since the last look. `realtime` is seconds since start; looks closer than the poll interval
    // are skipped.
    void PollNetwork(double realtime);

    // The values the getters answer (read by "init").
    const DeviceFacts& Facts() const { return facts_; }
    const std::string& InstallIdValue() const { return installId_; }
    const std::filesystem::path& AnalyticsFile() const { return analytics_.File(); }
    const std::filesystem::path& CrashReportPath() const { return crashReports_.File(); }

    DesktopNativeApi(DesktopSettings settings, CallbackSink sink);

private:
    void Init();
    void RegisterMethods(NativeApi& api);
    void Callback(const std::string& method, const std::string& arg) const;

    Engine::Runtime* runtime_ = nullptr;
    std::uint64_t pollHook_ = 0;
    DesktopSettings settings_;
    CallbackSink sink_;
    DeviceFacts facts_;
    std::string installId_;
    AnalyticsLog analytics_;
    CrashReportFile crashReports_;
    std::optional<bool> lastAvailable_;
    std::optional<double> lastPoll_;
};

} // namespace Platform
