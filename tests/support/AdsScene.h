#pragma once
// The ads controller in a stepped game: the desktop native side and the channel (the controller
// reports through them), the ad SDK with short ads that reload at once, the messages the game
// would send to the server, and everything put back afterwards.
#include "channel/AndroidChannelCBApi.h"
#include "channel/Channel.h"
#include "channel/ChannelMgr.h"
#include "net/protocol/BaseC2SJsonProto.h"
#include "platform/AnalyticsLog.h"
#include "platform/DesignAnalytics.h"
#include "platform/DesktopNativeApi.h"
#include "platform/VelmoraSdk.h"
#include "services/PreferencesMgr.h"
#include "support/LaunchConstantsGuard.h"
#include "support/MediaHarness.h"
#include "ui/ads/AdsController.h"
#include "ui/ads/xAds.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace TestSupport {

class AdsScene {
public:
    static constexpr float VideoSeconds = 1.0f;
    static constexpr float InterstitialSeconds = 0.5f;

    AdsScene() {
        ResetAds();
        Platform::AdSettings settings;
        settings.videoSeconds = VideoSeconds;
        settings.interstitialSeconds = InterstitialSeconds;
        settings.reloadSeconds = 0;
        Platform::VelmoraSdk::Instance().Configure(settings);
        ProjectApp::AndroidChannelCBApi::ApiPrefix = "pv";
        Platform::DesktopSettings desktop;
        desktop.apiPrefix = "pv";
        desktop.dataDir = rt.DataDir();
        desktop.networkOverride = "wifi";
        Platform::DesktopNativeApi::InstallOn(rt.Rt(), desktop);
        ProjectApp::Channel::Init();
        ProjectApp::Protocol::BaseC2SJsonProto::SetSender(
            [this](ProjectApp::Protocol::BaseC2SJsonProto& msg) {
                sent.push_back(nlohmann::json::parse(msg.ToJson()));
                return true;
            });
        controller = &ProjectApp::AdsController::Create(rt.Sc());
        rt.Steps(2); // start, and the first look for a loaded video
    }
    ~AdsScene() {
        ProjectApp::Protocol::BaseC2SJsonProto::SetSender(nullptr);
        ProjectApp::PreferencesMgr::Instance().Dispose();
        ProjectApp::ChannelMgr::Instance().Dispose();
        ProjectApp::Channel::Dispose();
        Platform::DesktopNativeApi::Uninstall();
        ResetAds();
    }
    AdsScene(const AdsScene&) = delete;
    AdsScene& operator=(const AdsScene&) = delete;

    Platform::AdOverlay* Showing() { return Platform::VelmoraSdk::Instance().Showing(); }
    // The analytics file's lines of one kind ("param", "design", "custom", ...).
    std::vector<nlohmann::json> Analytics(const std::string& kind) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(rt.DataDir() / Platform::AnalyticsLog::FileName);
        for (std::string line; std::getline(in, line);)
            if (auto json = nlohmann::json::parse(line); json["kind"] == kind) lines.push_back(json);
        return lines;
    }

    LaunchConstantsGuard launchConstants; // Channel::Init publishes the channel type
    MediaTest::Harness rt;
    ProjectApp::AdsController* controller = nullptr;
    std::vector<nlohmann::json> sent;

private:
    static void ResetAds() {
        ProjectApp::AdsController::Reset();
        ProjectApp::AdsController::GameStarted = nullptr;
        ProjectApp::xAds::Reset();
        Platform::VelmoraSdk::Reset();
        Platform::DesignAnalytics::Reset();
    }
};

} // namespace TestSupport
