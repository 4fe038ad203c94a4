#pragma once
// What the ads controller reports through, on a runtime a test made: the desktop native side
// and the channel, the ad SDK with short ads that reload at once, and the messages the game would
// send to the server. Everything is put back when it goes.
#include "channel/AndroidChannelCBApi.h"
#include "channel/Channel.h"
#include "channel/ChannelMgr.h"
#include "engine/Runtime.h"
#include "net/protocol/BaseC2SJsonProto.h"
#include "platform/AnalyticsLog.h"
#include "platform/DesignAnalytics.h"
#include "platform/DesktopNativeApi.h"
#include "platform/VelmoraSdk.h"
#include "services/PreferencesMgr.h"
#include "support/LaunchConstantsGuard.h"
#include "ui/ads/AdsController.h"
#include "ui/ads/xAds.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TestSupport {

class AdsPlatform {
public:
    static constexpr float VideoSeconds = 1.0f;
    static constexpr float InterstitialSeconds = 0.5f;

    // Before the runtime's ads controller exists: a fresh SDK with short ads.
    static void ResetAds() {
        ProjectApp::AdsController::Reset();
        ProjectApp::xAds::Reset();
        Platform::VelmoraSdk::Reset();
        Platform::DesignAnalytics::Reset();
        Platform::AdSettings settings;
        settings.videoSeconds = VideoSeconds;
        settings.interstitialSeconds = InterstitialSeconds;
        settings.reloadSeconds = 0;
        Platform::VelmoraSdk::Instance().Configure(settings);
    }

    // `debugChannel`: whether the channel reports a debug build (by default as this build does).
    AdsPlatform(Engine::Runtime& runtime, std::filesystem::path dataDir,
                bool debugChannel = Platform::DesktopSettings{}.debugBuild)
        : dataDir(std::move(dataDir)) {
        ProjectApp::AndroidChannelCBApi::ApiPrefix = "pv";
        Platform::DesktopSettings desktop;
        desktop.debugBuild = debugChannel;
        desktop.apiPrefix = "pv";
        desktop.dataDir = this->dataDir;
        desktop.networkOverride = "wifi";
        Platform::DesktopNativeApi::InstallOn(runtime, desktop);
        ProjectApp::Channel::Init();
        ProjectApp::Protocol::BaseC2SJsonProto::SetSender(
            [this](ProjectApp::Protocol::BaseC2SJsonProto& msg) {
                sent.push_back(nlohmann::json::parse(msg.ToJson()));
                return true;
            });
    }
    ~AdsPlatform() {
        ProjectApp::Protocol::BaseC2SJsonProto::SetSender(nullptr);
        ProjectApp::PreferencesMgr::Instance().Dispose();
        ProjectApp::ChannelMgr::Instance().Dispose();
        ProjectApp::Channel::Dispose();
        Platform::DesktopNativeApi::Uninstall();
        ResetAds();
    }
    AdsPlatform(const AdsPlatform&) = delete;
    AdsPlatform& operator=(const AdsPlatform&) = delete;

    Platform::AdOverlay* Showing() { return Platform::VelmoraSdk::Instance().Showing(); }
    // The analytics file's lines of one kind ("param", "design", "custom", ...).
    std::vector<nlohmann::json> Analytics(const std::string& kind) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir / Platform::AnalyticsLog::FileName);
        for (std::string line; std::getline(in, line);)
            if (auto json = nlohmann::json::parse(line); json["kind"] == kind) lines.push_back(json);
        return lines;
    }

    LaunchConstantsGuard launchConstants; // Channel::Init publishes the channel type
    std::filesystem::path dataDir;
    std::vector<nlohmann::json> sent;
};

} // namespace TestSupport
