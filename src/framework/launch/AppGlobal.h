#pragma once

namespace Quillon {

// Run flags read across the application.
struct AppGlobal {
    static inline bool IsLoginSucceed = false;
    static inline bool IsGameStart = false;
    static inline bool IsShowDisconnectionTips = true;
};

} // namespace Quillon
