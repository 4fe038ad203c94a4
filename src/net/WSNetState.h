#pragma once
#include <cstdint>

namespace Quillon {

// Last connection and login status (diagnostic).
enum class WSNetState : std::int32_t {
    None = 0,
    NoNetwork = 1,
    Connecting = 2,
    Connected = 3,
    Closed = 4,
    NetworkException = 5,
    Logining = 6,
    RequestConfiging = 7,
    LoginSuccess = 8,
    LoginFailed_MustDelay = 9,
    NeedUpdate = 10,
    MustUpdate = 11,
    SendLoginError = 12,
    PreferencesParseError = 13,
    ConfigParseError = 14,
    LoginRefused = 15, // the answer to the login request was no login
};

} // namespace Quillon
