#pragma once

namespace ProjectApp {

// Registration names; each equals its class name.
struct ModelConst {
    static constexpr const char* InfoModel = "InfoModel";
    static constexpr const char* LoginModel = "LoginModel";
};

} // namespace ProjectApp
