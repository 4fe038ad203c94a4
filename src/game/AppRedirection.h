#pragma once

namespace ProjectApp {

class AppRedirection {
public:
    static void RedirectionStaticField() { AppConst_Redirection(); }
    // The version of the configuration tables packaged with the application.
    static void AppConst_Redirection();
};

} // namespace ProjectApp
