#pragma once
#include <string>

namespace ProjectApp {

// Fills the project settings and hands them to the framework pieces that need them.
class AppInfoRedirection {
public:
    // In order: project info, framework constants, then the transport's keys and URLs and the
    // native callback prefix once those pieces exist (EncryptConst, NetConst, AndroidChannelCBApi).
    static void RedirectionStaticField();
    static void AppProjectInfo_Redirection();
    static void AppConst_Redirection();
    static void EncryptConst_Redirection();
    static void NetConst_Redirection();
    static void AndroidChannelApi_Redirection();
    // The deployment settings file: `--settings FILE`, else settings.toml of the packaged data.
    static std::string SettingsFile();

    // Command-line replacements of the deployment settings: a server URL that both endpoints
    // use, and a CA file trusted for "wss:".
    static inline std::string ServerUrlOverride;
    static inline std::string TlsCaFileOverride;
};

} // namespace ProjectApp
