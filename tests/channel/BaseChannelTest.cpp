/*
 * Checks what the base channel answers by itself: device values, an id made from the clock, ad,
 * share and login results that return as channel messages, and log lines. The fixture class gives
 * each test a fresh channel, initialised on its own scene object. A test that expects messages
 * calls Listen first, then the channel, then runs a Frame before it reads delivered_.
 */
#include "ChannelFixture.h"

#include "channel/AndroidChannelCBApi.h"
#include "channel/BaseChannel.h"
#include "channel/FirebaseUserInfo.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/launch/AppConst.h"
#include "net/protocol/SerializeUtil.h"
#include "platform/Browser.h"

#include <gmock/gmock.h>

namespace ChannelTest {
namespace {

using ProjectApp::BaseChannel;
using Quillon::ChannelRawMsg;
using ::testing::HasSubstr;

// The defaults, as a build without a native side answers.
class BaseChannelTest : public ChannelFixture {
protected:
    BaseChannelTest() {
        root = &Rt().GetScene().CreateObject("[Channel]");
        channel.Init(*root);
    }
    Engine::SceneObject* root = nullptr;
    BaseChannel channel;
};

TEST_F(BaseChannelTest, DeviceGettersGiveTheFixedTestValues) {
    // Set before pg() is called, which is expected to return this very name.
    Quillon::AppConst::PackageName = "com.nuvotaro.pinvale";
    // The fixture registers a native init that counts its calls, so 0 shows that Init did not
    // reach it.
    EXPECT_EQ(initCalls_, 0) << "no native side is bound";
    EXPECT_EQ(channel.langCode, "ru");
    EXPECT_EQ(channel.dev_fac(), "dell");
    EXPECT_EQ(channel.sdk_int(), 26);
    EXPECT_EQ(channel.dev_model(), "alien");
    EXPECT_FALSE(channel.isRoot());
    EXPECT_TRUE(channel.isProxy());
    EXPECT_TRUE(channel.isVPN());
    EXPECT_EQ(channel.pg(), "com.nuvotaro.pinvale");
    EXPECT_EQ(channel.ver_code(), 35);
    EXPECT_EQ(channel.ver(), Quillon::AppConst::PackageVersion);
    EXPECT_TRUE(channel.debug());
    EXPECT_EQ(channel.network(), "wifi");
    EXPECT_TRUE(channel.isNetworkAvailable());
    EXPECT_FALSE(channel.checkAppInstalled("x"));
    // No fixed value is expected here, only that two calls agree.
    EXPECT_EQ(channel.umid(), channel.umid());
}

// The fake clock starts at 1,700,000,000,000 ms, which is 1700000000 in whole seconds. An id made
// anew after the 100 seconds would read 1700000100, so the unchanged answer shows that the first
// one was kept, and the last check finds it in the store.
TEST_F(BaseChannelTest, AidIsMadeOnceFromTheClockAndKept) {
    EXPECT_EQ(channel.aid(), "1700000000");
    clock_.AdvanceSeconds(100);
    EXPECT_EQ(channel.aid(), "1700000000");
    EXPECT_EQ(Rt().Store().GetString(BaseChannel::NewAidKey), "1700000000");
}

TEST_F(BaseChannelTest, TestAnswersComeBackThroughTheReceiver) {
    Listen({ChannelRawMsg::OnInterstitialAdClose, ChannelRawMsg::OnVideoAdRewarded,
            ChannelRawMsg::ShareSuccess, ChannelRawMsg::OnLoginBindToken, ChannelRawMsg::OnAccountKitMobile});
    channel.showInterstitialAd("Interstitial_fs_close");
    channel.showVideoAd("RewardVideo_fs_mediation", 0);
    channel.share("{}");
    channel.googleLogin();
    channel.accountKitTokenCheck("555");
    Frame();
    // Five calls must give five messages within one frame. ASSERT ends the test on a wrong count,
    // before an index past the end is read.
    ASSERT_EQ(delivered_.size(), 5u);
    // The messages are expected in the order of the calls. any_cast throws on another type, so
    // each cast also checks what kind of payload was sent.
    EXPECT_EQ(std::any_cast<std::string>(delivered_[0].payload), "Interstitial_fs_close");
    EXPECT_EQ(std::any_cast<std::string>(delivered_[1].payload), "RewardVideo_fs_mediation");
    EXPECT_TRUE(std::any_cast<bool>(delivered_[2].payload));
    const auto info = ProjectApp::Protocol::SerializeUtil::DeserializeObject<ProjectApp::FirebaseUserInfo>(
        std::any_cast<std::string>(delivered_[3].payload));
    EXPECT_TRUE(info.isSuccess);
    EXPECT_EQ(info.type, "google");
    EXPECT_EQ(std::any_cast<std::string>(delivered_[4].payload), BaseChannel::TestMobile);
}

TEST_F(BaseChannelTest, LogLinesAndThePlaceholderStorePage) {
    std::vector<std::string> opened;
    Platform::Browser::SetOpener([&](const std::string& url) { opened.push_back(url); });
    channel.openAppInGooglePlay();
    channel.updateApp("{\"v\":2}");
    // The recorder holds a reference to the local vector, so it is taken out before the vector
    // goes.
    Platform::Browser::SetOpener(nullptr);
    channel.sendUID("u1");
    channel.setAdConfig("");
    channel.setAdConfig("{\"a\":1}");
    channel.setAdLimitConfig("");
    channel.setIntstitlAdInterval(30);
    channel.onEventValue("loading_time", 120, true);
    channel.onFBEvent("k", 3.0);
    channel.reportError("EXCEPTION: x");
    // Two entries, because openAppInGooglePlay and updateApp must each open the page once.
    EXPECT_EQ(opened, (std::vector<std::string>(2, BaseChannel::PlaceholderStoreUrl)));
    const std::string log = Logged();
    // Each line is looked for anywhere in the whole log, so neither their order nor extra lines
    // matter.
    for (const char* line :
         {"[Channel]跳转商店App界面", "[Channel]跳转到GooglePlay更新App json:{\"v\":2}",
          "[Channel发送UID uid:u1", "[Channel]设置广告配置 配置为空",
          "[Channel]设置广告配置 adsConfig:{\"a\":1}", "[Channel]设置广告限制配置 配置为空",
          "[Channel]设置插屏时间间隔 timeInterval:30", "[Channel]友盟时长统计 key:loading_time value:120",
          "[Channel]FB统计 key:k value:3", "[BaseChannel]异常errorMsg:EXCEPTION: x"})
        EXPECT_THAT(log, HasSubstr(line));
}

} // namespace
} // namespace ChannelTest
