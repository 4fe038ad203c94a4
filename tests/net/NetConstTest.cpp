/*
 * Checks how NetConst derives its URLs from the channel type and reports network availability, and
 * how WebSocketUrl splits an address into its parts. NetConst keeps its state in variables shared
 * by the whole process, so each test first sets the values it depends on.
 */
#include "net/NetConst.h"
#include "net/WebSocketClient.h"

#include <gtest/gtest.h>

using namespace Quillon;
using QuillonPlugin::ChannelType;

TEST(NetConst, ChannelTypeChoosesTheUrls) {
    NetConst::WebSocketReleaseUrl = "wss://game.example/8006/";
    NetConst::WebSocketTestUrl = "wss://game.example/8056/";
    NetConst::AssetsServerUrl = "http://assets.example";
    const struct {
        ChannelType type;
        const char* ws;
        const char* assets;
        const char* login;
    } cases[] = {
        {ChannelType::LocalDebug, "wss://game.example/8056/", "http://assets.example/assets/debug/",
         "http://assets.example/Test/server_list.php"},
        {ChannelType::NetCheck, "wss://game.example/8006/", "http://assets.example/assets/check/",
         "http://assets.example/LoginServer/server_list.php"},
        {ChannelType::NetRelease, "wss://game.example/8006/", "http://assets.example/assets/release/",
         "http://assets.example/TapTest/server_list.php"},
    };
    // Only LocalDebug takes the test socket URL; the other two share the release one and differ in
    // their assets and login paths.
    for (const auto& c : cases) {
        NetConst::AfterInit(c.type);
        EXPECT_EQ(NetConst::WebSocketUrl, c.ws);
        EXPECT_EQ(NetConst::AssetsWebUrl, c.assets);
        EXPECT_EQ(NetConst::LoginWebUrl, c.login);
    }
    // The loop ended with NetRelease, so its URL is the one that must remain.
    NetConst::AfterInit(static_cast<ChannelType>(7)); // unknown: unchanged
    EXPECT_EQ(NetConst::WebSocketUrl, "wss://game.example/8006/");
}

TEST(NetConst, NetworkFlagUntilTheChannelProvidesIt) {
    NetConst::NetAvailableSource = nullptr;
    NetConst::NetAvailable = true;
    EXPECT_TRUE(NetConst::IsNetAvailable());
    // Once set, the source outranks the flag: NetAvailable is still true here.
    NetConst::NetAvailableSource = [] { return false; };
    EXPECT_FALSE(NetConst::IsNetAvailable());
    NetConst::NetAvailableSource = nullptr;
}

TEST(WebSocketUrl, ParsesSchemesHostsPortsAndPaths) {
    const auto a = WebSocketUrl::Parse("wss://game.example/8006/");
    EXPECT_TRUE(a.secure);
    EXPECT_EQ(a.host, "game.example");
    // No port is given, so the secure scheme supplies 443.
    EXPECT_EQ(a.port, "443");
    EXPECT_EQ(a.target, "/8006/");
    const auto b = WebSocketUrl::Parse("ws://127.0.0.1:9000");
    EXPECT_FALSE(b.secure);
    EXPECT_EQ(b.port, "9000");
    // An absent path becomes "/".
    EXPECT_EQ(b.target, "/");
    // Colons inside the brackets belong to the host, which is returned without the brackets; the
    // query stays in the target.
    const auto c = WebSocketUrl::Parse("ws://[::1]:8080/x?y=1");
    EXPECT_EQ(c.host, "::1");
    EXPECT_EQ(c.port, "8080");
    EXPECT_EQ(c.target, "/x?y=1");
    // In turn: a scheme that is not a WebSocket one, an empty host, and a bracket that is never
    // closed.
    for (const char* bad : {"http://x/", "ws:///path", "wss://[::1/"})
        EXPECT_THROW(WebSocketUrl::Parse(bad), std::invalid_argument) << bad;
}
