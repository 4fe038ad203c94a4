/*
 * Derives the working addresses from the build channel and answers whether the network is usable.
 * AfterInit copies and joins strings, so the server settings must be filled in before it runs;
 * later changes to them have no effect on the results.
 */
#include "net/NetConst.h"

#include <bit>

namespace Quillon {

bool NetConst::IsLittleEndian() {
    return std::endian::native == std::endian::little;
}

void NetConst::AfterInit(QuillonPlugin::ChannelType channelType) {
    using QuillonPlugin::ChannelType;
    switch (channelType) {
    case ChannelType::LocalDebug:
        WebSocketUrl = WebSocketTestUrl;
        AssetsWebUrl = AssetsServerUrl + "/assets/debug/";
        LoginWebUrl = AssetsServerUrl + "/Test/server_list.php";
        break;
    case ChannelType::NetCheck:
        WebSocketUrl = WebSocketReleaseUrl;
        AssetsWebUrl = AssetsServerUrl + "/assets/check/";
        LoginWebUrl = AssetsServerUrl + "/LoginServer/server_list.php";
        break;
    case ChannelType::NetRelease:
        WebSocketUrl = WebSocketReleaseUrl;
        AssetsWebUrl = AssetsServerUrl + "/assets/release/";
        LoginWebUrl = AssetsServerUrl + "/TapTest/server_list.php";
        break;
    }
}

bool NetConst::IsNetAvailable() {
    return NetAvailableSource ? NetAvailableSource() : NetAvailable;
}

} // namespace Quillon
