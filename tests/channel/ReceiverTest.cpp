/*
 * Sends callbacks to the channel's root object by method name and checks the message each one
 * posts and the line it logs. A callback queues its message for listeners registered at that
 * moment, and the next frame delivers it. Tests therefore call Listen first, then Send, then
 * Frame, and read the result from delivered_.
 */
#include "ChannelFixture.h"

#include "channel/AndroidChannelCBApi.h"
#include "channel/Channel.h"
#include "framework/Exceptions.h"
#include "framework/dispatcher/ChannelRawMsg.h"

#include <gmock/gmock.h>

namespace ChannelTest {
namespace {

using ProjectApp::Channel;
using Quillon::ChannelRawMsg;
using ::testing::HasSubstr;

class ReceiverTest : public ChannelFixture {
protected:
    ReceiverTest() { Channel::Init(); }
    // Goes through the scene object by name, so a renamed or missing callback method is noticed
    // too.
    void Send(const std::string& callback, const std::string& arg) {
        Channel::ChannelRoot->SendMessage(callback, std::any(arg));
    }
};

TEST_F(ReceiverTest, EachCallbackLogsAndPostsItsMessageForTheNextFrame) {
    struct Case {
        const char* callback;
        std::uint32_t msgId;
        const char* logLine;
    };
    const Case cases[] = {
        {"onAccountKitMobile", ChannelRawMsg::OnAccountKitMobile, "[Channel]响应验证手机号 mobile:"},
        {"onLoginBindToken", ChannelRawMsg::OnLoginBindToken, "[Channel]响应登入后绑定Token info:"},
        {"onInterstitialAdClose", ChannelRawMsg::OnInterstitialAdClose,
         "[Channel]响应插屏广告结束得到奖励 sdk:"},
        {"onVideoAdLoadStart", ChannelRawMsg::OnVideoAdLoadStart, "[Channel]响应视频广告开始加载 sdk:"},
        {"onVideoAdLoaded", ChannelRawMsg::OnVideoAdLoaded, "[Channel]响应视频广告加载成功 sdk:"},
        {"onVideoAdFaiToLoaded", ChannelRawMsg::OnVideoAdFaiToLoaded, "[Channel]响应视频广告加载失败 sdk:"},
        {"onVideoAdOpen", ChannelRawMsg::OnVideoAdOpen, "[Channel]响应开始播放视频广告 sdk:"},
        {"onVideoAdClick", ChannelRawMsg::OnVideoAdClick, "[Channel]响应点击了视频广告 sdk:"},
        {"onVideoAdRewarded", ChannelRawMsg::OnVideoAdRewarded, "[Channel]响应视频广告看完得到奖励 sdk:"},
        {"onVideoAdClosed", ChannelRawMsg::OnVideoAdClosed, "[Channel]响应视频广告关闭 sdk:"},
        {"onAdEvent", ChannelRawMsg::OnAdEvent, "[Channel]响应广告统计事件 s:"},
    };
    for (const auto& c : cases)
        Listen({c.msgId});
    // Everything is sent before a single frame runs, so the comparison by index below also proves
    // that delivery keeps the order of sending.
    for (const auto& c : cases)
        Send(c.callback, std::string("arg-") + c.callback);
    EXPECT_TRUE(delivered_.empty()) << "delivered on the main thread in a later frame";
    Frame();
    ASSERT_EQ(delivered_.size(), std::size(cases));
    const std::string log = Logged();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(delivered_[i].msgId, cases[i].msgId);
        EXPECT_EQ(std::any_cast<std::string>(delivered_[i].payload), std::string("arg-") + cases[i].callback);
        EXPECT_THAT(log, HasSubstr(std::string(cases[i].logLine) + "arg-" + cases[i].callback));
    }
}

TEST_F(ReceiverTest, NetworkChangeCarriesTheCurrentNetworkFlagNotTheText) {
    Listen({ChannelRawMsg::NetworkStatusChanged_True, ChannelRawMsg::NetworkStatusChanged_False});
    // Contradicts the "true" sent next: the text chooses message 101 and the log line, while the
    // payload is the false answered here.
    Answer("isNetworkAvailable", false);
    Send("networkStatusChanged", "true");
    Send("networkStatusChanged", "False");
    Frame();
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[0].msgId, 101u);
    EXPECT_EQ(std::any_cast<bool>(delivered_[0].payload), false);
    EXPECT_EQ(delivered_[1].msgId, 102u);
    const std::string log = Logged();
    EXPECT_THAT(log, HasSubstr("[Channel]响应网络连接状态变化:已连接"));
    EXPECT_THAT(log, HasSubstr("[Channel]响应网络连接状态变化:已断开"));
    // Called directly, the parse error reaches the test. Sent through the object it does not, and
    // no message is queued, so the count stays at two.
    EXPECT_THROW(Channel::Current->api->networkStatusChanged("maybe"), Quillon::FormatException);
    Send("networkStatusChanged", "maybe"); // the engine logs what escapes the callback
    Frame();
    EXPECT_EQ(delivered_.size(), 2u);
}

TEST_F(ReceiverTest, ShareResultParsesBooleanTextIgnoringCase) {
    Listen({ChannelRawMsg::ShareSuccess});
    Send("shareSuccess", "True");
    // Spaces around the word and its case do not matter, but another word such as "yes" is refused
    // with an exception.
    Send("shareSuccess", " false ");
    Frame();
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_TRUE(std::any_cast<bool>(delivered_[0].payload));
    EXPECT_FALSE(std::any_cast<bool>(delivered_[1].payload));
    EXPECT_THAT(Logged(), HasSubstr("[Channel]响应是否分享成功 isSuccess:True"));
    EXPECT_THROW(Channel::Current->api->shareSuccess("yes"), Quillon::FormatException);
}

TEST_F(ReceiverTest, LogOnlyCallbacksPostNothingAndAdwordsCarriesNoPayload) {
    Listen({ChannelRawMsg::SendAdwords, ChannelRawMsg::OnLoginBindToken});
    Send("onFirebaseToken", "tok");
    Send("updatePersonInfo", "p");
    Send("updateAppLists", "a");
    Send("onAndroidLifecycleListener", "onResume");
    // Sent without an argument, and the posted message has an empty payload rather than an empty
    // text.
    Channel::ChannelRoot->SendMessage("sendAdwords");
    Frame();
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(delivered_[0].msgId, ChannelRawMsg::SendAdwords);
    EXPECT_FALSE(delivered_[0].payload.has_value());
    const std::string log = Logged();
    for (const char* line : {"[Channel]响应FirebaseToken s:tok", "[Channel]响应更新用户信息 s:p",
                             "[Channel]响应更新应用列表 s:a", "[Channel]响应发送Adwords"})
        EXPECT_THAT(log, HasSubstr(line));
}

TEST_F(ReceiverTest, NothingIsQueuedForAMessageNobodyListensTo) {
    // Nobody listens yet, so the message is dropped at once. Registering before the frame is too
    // late, which shows that listeners are looked up when posting, not when delivering.
    Send("onVideoAdOpen", "max");
    Listen({ChannelRawMsg::OnVideoAdOpen});
    Frame();
    EXPECT_TRUE(delivered_.empty());
}

} // namespace
} // namespace ChannelTest
