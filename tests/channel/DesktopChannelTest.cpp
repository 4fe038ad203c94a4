/*
 * Runs the channel against the desktop implementation of the native side instead of scripted
 * replies, so a class or method name that differs between the two makes a test fail. Settings
 * replace the machine's environment and network state, and a forced network loss is followed back
 * to the game as a message.
 */
#include "ChannelFixture.h"

#include "channel/Channel.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "platform/DesktopNativeApi.h"

#include <gmock/gmock.h>

namespace ChannelTest {
namespace {

using ProjectApp::Channel;
using Quillon::ChannelRawMsg;

// The channel over the desktop's own native side: the class and method names must meet.
class DesktopChannelTest : public ChannelFixture {
protected:
    // The native side must be installed before Channel::Init, which already calls it.
    DesktopChannelTest() {
        Platform::DesktopSettings settings;
        settings.apiPrefix = "pv";
        settings.packageName = "com.nuvotaro.pinvale";
        settings.debugBuild = false;
        settings.networkOverride = "wifi";
        settings.facts.root = root_ / "machine";
        // Only LANG is answered; "pt_BR.UTF-8" is cut at the underscore, giving the "pt" checked
        // below.
        settings.facts.getEnv = [](const char* key) -> const char* {
            return std::string(key) == "LANG" ? "pt_BR.UTF-8" : nullptr;
        };
        desktop = &Platform::DesktopNativeApi::InstallOn(Rt(), settings);
        Channel::Init();
    }
    ~DesktopChannelTest() override { Platform::DesktopNativeApi::Uninstall(); }

    Platform::DesktopNativeApi* desktop = nullptr;
};

TEST_F(DesktopChannelTest, DesktopAnswersReachTheGameAndANetworkLossComesBack) {
    auto& ch = *Channel::Current;
    EXPECT_EQ(ch.langCode, "pt");
    EXPECT_EQ(ch.pg(), "com.nuvotaro.pinvale");
    EXPECT_EQ(ch.aid(), desktop->InstallIdValue());
    EXPECT_EQ(Channel::GetChannelId(), QuillonPlugin::ChannelType::NetRelease);
    ch.onEventParam("stage_unlock", "2");
    // The file shows that the event reached the desktop side.
    EXPECT_TRUE(std::filesystem::exists(desktop->AnalyticsFile()));

    Listen({ChannelRawMsg::NetworkStatusChanged_True, ChannelRawMsg::NetworkStatusChanged_False});
    desktop->SetNetworkOverride("none");
    for (int i = 0; i < 150; ++i)
        Frame(); // three seconds: one look at the interfaces
    // The loss is reported once, not on each frame.
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(delivered_[0].msgId, ChannelRawMsg::NetworkStatusChanged_False);
    EXPECT_FALSE(std::any_cast<bool>(delivered_[0].payload));
    EXPECT_THAT(Logged(), ::testing::HasSubstr("[Channel]响应网络连接状态变化:已断开"));
}

} // namespace
} // namespace ChannelTest
