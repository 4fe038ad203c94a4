#pragma once
// How the desktop ad SDK behaves: how often a load finds an ad, how long the ads run, how soon a
// shown ad is replaced and which failures it plays out. The [ads] table of the settings file;
// tests set the fields directly.
#include <string>

namespace Platform {

struct AdSettings {
    double fillRate = 1.0;     // share of loads that find an ad, 0..1
    float videoSeconds = 5.0f; // countdown of a rewarded video
    float interstitialSeconds = 3.0f;
    float reloadSeconds = 4.0f;     // from start-up or an ad's close until the next one is loaded
    double playbackErrorRate = 0.0; // share of rewarded videos that fail to play, 0..1
    bool initFails = false;
    bool loginFails = false;

    // The [ads] table of a settings file; missing keys keep their defaults, a missing file or a
    // value of the wrong kind raises std::runtime_error naming it.
    static AdSettings Load(const std::string& settingsPath);
};

} // namespace Platform
