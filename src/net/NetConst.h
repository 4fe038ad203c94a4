#pragma once
// Server addresses by build channel, and whether the network is usable.
#include "framework/launch/ChannelType.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Quillon {

struct NetConst {
    static bool IsLittleEndian();

    static inline std::string WebSocketReleaseUrl;
    static inline std::string WebSocketTestUrl;
    static inline std::string WebSocketUrl;
    // "http://host[:port]" of the asset server, a deployment setting.
    static inline std::string AssetsServerUrl;
    static inline std::string AssetsWebUrl;
    static inline std::string LoginWebUrl;
    // Extra CA certificates (PEM) trusted for "wss:", a deployment setting; empty: the system store only.
    static inline std::string TlsCaFile;
    // Largest game-settings text the client inflates from a login answer, a deployment setting:
    // generous for real tables, and a bound on what a broken server can make the client hold.
    static inline std::size_t MaxGameSettingsBytes = std::size_t(16) << 20;
    static inline std::string AppTcpHost;
    static inline int AppTcpPort = 0;
    static inline std::string GamePlayTcpHost;
    static inline int GamePlayTcpPort = 0;

    // Chooses the three URLs from the channel type of the build (other types leave them as they are).
    static void AfterInit(QuillonPlugin::ChannelType channelType);

    // The channel's network flag once the channel installs its source; until then the settable
    // flag below.
    static bool IsNetAvailable();
    static inline std::function<bool()> NetAvailableSource;
    static inline bool NetAvailable = true;
};

} // namespace Quillon
