#pragma once
// A start-up writes the framework's launch constants (the debug flag from the native channel, the
// channel type, the packaged app info). A test that launches keeps one of these alive so that the
// next test in the same process starts from the values it found.
#include "framework/launch/AppConst.h"
#include "framework/launch/AppInfoConst.h"

namespace TestSupport {

// Puts a variable back to the value it had when the restorer was made.
template <class T> class Restorer {
public:
    explicit Restorer(T& target) : target(target), saved(target) {}
    Restorer(const Restorer&) = delete;
    Restorer& operator=(const Restorer&) = delete;
    ~Restorer() { target = saved; }

private:
    T& target;
    T saved;
};

class LaunchConstantsGuard {
    using App = Quillon::AppConst;
    using Info = QuillonPlugin::AppInfoConst;
    template <class T> using R = Restorer<T>;

    R<decltype(App::PackageName)> packageName{App::PackageName};
    R<decltype(App::IsDebugVersion)> isDebugVersion{App::IsDebugVersion};
    R<decltype(App::PackageVersion)> packageVersion{App::PackageVersion};
    R<decltype(App::ConfigInternalVersion)> configInternalVersion{App::ConfigInternalVersion};
    R<decltype(App::ConfigServerVersion)> configServerVersion{App::ConfigServerVersion};
    R<decltype(App::IsDevelopMode)> isDevelopMode{App::IsDevelopMode};
    R<decltype(App::IsDebugMode)> isDebugMode{App::IsDebugMode};
    R<decltype(App::IsHotUpdateMode)> isHotUpdateMode{App::IsHotUpdateMode};
    R<decltype(App::FrameRateTimestep)> frameRateTimestep{App::FrameRateTimestep};
    R<decltype(App::IsReleaseApp)> isReleaseApp{App::IsReleaseApp};
    R<decltype(App::ChannelType)> channelType{App::ChannelType};
    R<decltype(App::AppVersions)> appVersions{App::AppVersions};
    R<decltype(Info::AppName)> appName{Info::AppName};
    R<decltype(Info::ChannelType)> infoChannelType{Info::ChannelType};
    R<decltype(Info::ChannelName)> channelName{Info::ChannelName};
    R<decltype(Info::IsRelease)> isRelease{Info::IsRelease};
    R<decltype(Info::AppVersion)> appVersion{Info::AppVersion};
    R<decltype(Info::BundleVersionCode)> bundleVersionCode{Info::BundleVersionCode};
};

} // namespace TestSupport
