#pragma once

namespace ProjectApp {

// Fills the project settings and hands them to the framework pieces that need them.
class AppInfoRedirection {
public:
    // In order: project info, framework constants, then the transport's keys and URLs and the
    // native callback prefix once those pieces exist (EncryptConst, NetConst, AndroidChannelCBApi).
    static void RedirectionStaticField();
    static void AppProjectInfo_Redirection();
    static void AppConst_Redirection();
};

} // namespace ProjectApp
