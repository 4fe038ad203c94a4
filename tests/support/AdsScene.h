#pragma once
// The ads controller in a stepped game: the controller on the platform pieces it reports through
// (AdsPlatform), and everything put back afterwards.
#include "support/AdsPlatform.h"
#include "support/MediaHarness.h"

namespace TestSupport {

class AdsScene {
public:
    static constexpr float VideoSeconds = AdsPlatform::VideoSeconds;
    static constexpr float InterstitialSeconds = AdsPlatform::InterstitialSeconds;

    AdsScene() {
        AdsPlatform::ResetAds();
        controller = &ProjectApp::AdsController::Create(rt.Sc());
        rt.Steps(2); // start, and the first look for a loaded video
    }
    AdsScene(const AdsScene&) = delete;
    AdsScene& operator=(const AdsScene&) = delete;

    Platform::AdOverlay* Showing() { return platform.Showing(); }
    std::vector<nlohmann::json> Analytics(const std::string& kind) const { return platform.Analytics(kind); }

    MediaTest::Harness rt;
    AdsPlatform platform{rt.Rt(), rt.DataDir()};
    ProjectApp::AdsController* controller = nullptr;
    std::vector<nlohmann::json>& sent = platform.sent;
};

} // namespace TestSupport
