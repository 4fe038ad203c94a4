/*
 * Reads the [ads] table of a TOML settings file into a settings object that starts out with its
 * defaults. Load parses the file, lets Read overwrite the fields whose keys are present, and only
 * then checks the ranges. Every failure is raised as std::runtime_error naming the file, so a
 * caller gets a complete, checked object or none.
 */
#include "platform/AdSettings.h"

#include <toml++/toml.h>

#include <stdexcept>

namespace Platform {

namespace {

// An absent key returns before the field is touched, which is how defaults survive. T comes from
// the field, so a key holding text for a number field raises instead of being skipped.
template <class T> void Read(const toml::table& ads, const char* key, T& field, const std::string& path) {
    const toml::node* node = ads.get(key);
    if (!node) return;
    const std::optional<T> value = node->value<T>();
    if (!value)
        throw std::runtime_error("[VelmoraSDK]wrong kind of value [ads]." + std::string(key) + " in " + path);
    field = *value;
}

double Share(double value, const char* key, const std::string& path) {
    if (value < 0.0 || value > 1.0)
        throw std::runtime_error("[VelmoraSDK][ads]." + std::string(key) + " must lie in 0..1 in " + path);
    return value;
}

// An ad that never ends holds the game: lengths are finite and at most ten minutes.
float Seconds(float value, const char* key, const std::string& path) {
    // Written as a negated in-range test because every comparison with NaN is false: a TOML nan
    // fails here, where "value < 0 || value > 600" would let it through.
    if (!(value >= 0.0f && value <= 600.0f))
        throw std::runtime_error("[VelmoraSDK][ads]." + std::string(key) + " must lie in 0..600 seconds in " +
                                 path);
    return value;
}

} // namespace

AdSettings AdSettings::Load(const std::string& settingsPath) {
    toml::table root;
    try {
        root = toml::parse_file(settingsPath);
    } catch (const toml::parse_error& e) {
        // toml++ reports a file it cannot open as a parse_error too, so a missing file also ends
        // up here.
        throw std::runtime_error("[VelmoraSDK]cannot read " + settingsPath + ": " +
                                 std::string(e.description()));
    }
    AdSettings settings;
    const toml::table* ads = root["ads"].as_table();
    // No [ads] table is a valid file and yields the defaults unchanged.
    if (!ads) return settings;
    Read(*ads, "fill_rate", settings.fillRate, settingsPath);
    Read(*ads, "video_seconds", settings.videoSeconds, settingsPath);
    Read(*ads, "interstitial_seconds", settings.interstitialSeconds, settingsPath);
    Read(*ads, "reload_seconds", settings.reloadSeconds, settingsPath);
    Read(*ads, "playback_error_rate", settings.playbackErrorRate, settingsPath);
    Read(*ads, "init_fails", settings.initFails, settingsPath);
    Read(*ads, "login_fails", settings.loginFails, settingsPath);
    settings.fillRate = Share(settings.fillRate, "fill_rate", settingsPath);
    settings.playbackErrorRate = Share(settings.playbackErrorRate, "playback_error_rate", settingsPath);
    settings.videoSeconds = Seconds(settings.videoSeconds, "video_seconds", settingsPath);
    settings.interstitialSeconds =
        Seconds(settings.interstitialSeconds, "interstitial_seconds", settingsPath);
    settings.reloadSeconds = Seconds(settings.reloadSeconds, "reload_seconds", settingsPath);
    return settings;
}

} // namespace Platform
