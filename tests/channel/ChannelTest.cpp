/*
 * Checks the Android channel from its creation down to single calls into the native class. The
 * fixture scripts native replies with Answer and records calls in calls_, so the tests can compare
 * method names, argument types and order. Init must run before anything is called on
 * Channel::Current, and it calls the native side itself. The remaining tests cover methods that
 * only log, and what happens when a native reply is missing, null or of the wrong type.
 */
#include "ChannelFixture.h"

#include "channel/AndroidChannel.h"
#include "channel/AndroidChannelCBApi.h"
#include "channel/Channel.h"
#include "channel/FirebaseUserInfo.h"
#include "framework/Exceptions.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppInfoConst.h"
#include "framework/launch/AppObjConst.h"
#include "net/NetConst.h"
#include "net/protocol/SerializeUtil.h"
#include "platform/Browser.h"

#include <gmock/gmock.h>

namespace ChannelTest {
namespace {

using ProjectApp::BaseChannel;
using ProjectApp::Channel;
using Quillon::ChannelRawMsg;
using QuillonPlugin::ChannelType;
using ::testing::HasSubstr;
using ::testing::Not;

using ChannelInitTest = ChannelFixture;

TEST_F(ChannelInitTest, MakesTheChannelObjectBindsTheNativeSideAndPublishesTheBuildKind) {
    // Set to a different kind first, so that the NetRelease found below must come from Init and
    // not from an earlier value.
    QuillonPlugin::AppInfoConst::ChannelType = ChannelType::NetCheck;
    Channel::Init();
    ASSERT_NE(Channel::Current, nullptr);
    EXPECT_NE(dynamic_cast<ProjectApp::AndroidChannel*>(Channel::Current.get()), nullptr);
    EXPECT_EQ(initCalls_, 1);
    EXPECT_EQ(Channel::Current->langCode, "en");
    EXPECT_EQ(Channel::GetChannelId(), ChannelType::NetRelease);
    EXPECT_EQ(QuillonPlugin::AppInfoConst::ChannelType, ChannelType::NetRelease);
    EXPECT_FALSE(Quillon::AppConst::IsDebugVersion);

    auto* root = Rt().GetScene().Find("[Channel]");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Quillon::AppObjConst::ChannelGo.get(), root);
    // Native callbacks and the channel must share one receiver: api is the component on the root
    // object, not a second instance.
    EXPECT_EQ(Channel::Current->api.get(), root->GetComponent<ProjectApp::AndroidChannelCBApi>());

    // A second Init replaces the channel and its object; a debug native build is LocalDebug.
    Answer("debug", true);
    // A handle, unlike a raw pointer, can still be asked whether its object is alive after the
    // second Init has replaced it.
    const Engine::Handle<Engine::SceneObject> first = Channel::ChannelRoot;
    Channel::Init();
    EXPECT_EQ(Channel::GetChannelId(), ChannelType::LocalDebug);
    EXPECT_TRUE(Quillon::AppConst::IsDebugVersion);
    EXPECT_EQ(initCalls_, 2);
    // The scene is searched only after a frame, when the replaced object is gone and the name
    // leads to the new root alone.
    Frame();
    EXPECT_EQ(Rt().GetScene().Find("[Channel]"), Channel::ChannelRoot.get());
    EXPECT_FALSE(first.alive());

    // The transport's network flag reads the channel's while there is one.
    Answer("isNetworkAvailable", false);
    EXPECT_FALSE(Quillon::NetConst::IsNetAvailable());
    // The native side would still answer false, so the true below shows the fallback used when
    // there is no channel.
    Channel::Dispose();
    EXPECT_EQ(Channel::Current, nullptr);
    EXPECT_TRUE(Quillon::NetConst::IsNetAvailable());
}

TEST_F(ChannelInitTest, LanguageCodeCutsAtAnUnderscorePastTheFirstCharacter) {
    // The cut is at the first underscore, so "zh_CN_#Hans" gives "zh". In "_x" it stands at index
    // 0, where cutting would leave nothing, and the text is kept whole.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "en"}, {"en", "en"}, {"_x", "_x"}, {"zh_CN_#Hans", "zh"}, {"", ""}};
    for (const auto& [lang, code] : cases)
        EXPECT_EQ(BaseChannel::LangCodeOf(lang), code) << lang;
    Answer("lang", Platform::NativeValue{}); // the native side answers null
    Channel::Init();
    EXPECT_EQ(Channel::Current->langCode, "");
}

TEST_F(ChannelInitTest, MissingNativeClassFailsTheInit) {
    // Init looks the class up by this exact name, and a missing class has to surface as an
    // exception instead of a half-built channel.
    Platform::NativeApi::UnregisterClass("com.marrowind.quendra.QuendraApi");
    EXPECT_THROW(Channel::Init(), Platform::NativeMethodError);
}

// Starts each test with a live channel. Init has already made native calls by then, so tests that
// compare calls_ clear it first.
class AndroidChannelTest : public ChannelFixture {
protected:
    AndroidChannelTest() { Channel::Init(); }
    BaseChannel& Ch() { return *Channel::Current; }
};

TEST_F(AndroidChannelTest, ForwardsByPrefixedNameWithBoxedArguments) {
    // Even methods without a result need a scripted answer, because an unanswered native method
    // throws.
    for (const char* name : {"copy", "toast", "onEvent", "onEventParam", "onEventValue", "reportError",
                             "clearAdWords", "directorInitSuccess"})
        Answer(name, {});
    Answer("checkAppInstalled", true);
    Answer("ver_code", std::int32_t{77});
    Answer("umid", std::string("device-1"));
    Answer("obbExist", false);
    calls_.clear();

    Ch().copy("INVITE", "copied");
    Ch().toast("hello");
    Ch().onEvent("share");
    Ch().onEventParam("stage_unlock", "3");
    // The isLog flag stays on this side: it decides about the log line, and the native call gets
    // just the key and the value.
    Ch().onEventValue("loading_time", 1500, false);
    Ch().reportError("boom");
    Ch().clearAdWords();
    Ch().directorInitSuccess();
    EXPECT_TRUE(Ch().checkAppInstalled("com.other"));
    EXPECT_EQ(Ch().ver_code(), 77);
    EXPECT_EQ(Ch().umid(), "device-1");
    // Reached through the concrete class; the native method behind it is named obbExist.
    EXPECT_FALSE(static_cast<ProjectApp::AndroidChannel&>(Ch()).IsObbExist());

    using V = Platform::NativeValue;
    // The values are typed, so a number passed as text or in another width would not compare
    // equal.
    const std::vector<std::pair<std::string, Platform::NativeArgs>> expected = {
        {"copy", {V(std::string("INVITE")), V(std::string("copied"))}},
        {"toast", {V(std::string("hello"))}},
        {"onEvent", {V(std::string("share"))}},
        {"onEventParam", {V(std::string("stage_unlock")), V(std::string("3"))}},
        {"onEventValue", {V(std::string("loading_time")), V(std::int32_t{1500})}},
        {"reportError", {V(std::string("boom"))}},
        {"clearAdWords", {}},
        {"directorInitSuccess", {}},
        {"checkAppInstalled", {V(std::string("com.other"))}},
        {"ver_code", {}},
        {"umid", {}},
        {"obbExist", {}},
    };
    ASSERT_EQ(calls_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls_[i].name, expected[i].first);
        EXPECT_EQ(calls_[i].args, expected[i].second) << expected[i].first;
    }

    const std::string log = Logged();
    EXPECT_THAT(log, HasSubstr("[Channel]拷贝到剪切板 copy:INVITE hint：copied"));
    EXPECT_THAT(log, HasSubstr("[Channel]消息框:hello"));
    EXPECT_THAT(log, HasSubstr("[Channel]友盟不带参数统计 key:share"));
    EXPECT_THAT(log, HasSubstr("[Channel]友盟带参数统计 key:stage_unlock value:3"));
    EXPECT_THAT(log, Not(HasSubstr("友盟时长统计"))) << "not logged when isLog is false";
    EXPECT_THAT(log, Not(HasSubstr("boom"))) << "error reports are not logged again";
    EXPECT_THAT(log, HasSubstr("[Channel]检查app是否已经安装 pg:com.other"));
    EXPECT_THAT(log, HasSubstr("[Channel]是否存在obb:False"));
}

TEST_F(AndroidChannelTest, LogOnlyOperationsCallNothingNative) {
    calls_.clear();
    std::vector<std::string> opened;
    // Catches any attempt to open a page, which would leave no trace in calls_. It refers to a
    // local vector and is therefore removed before the test ends.
    Platform::Browser::SetOpener([&](const std::string& url) { opened.push_back(url); });
    Listen({ChannelRawMsg::ShareSuccess, ChannelRawMsg::OnLoginBindToken, ChannelRawMsg::OnAccountKitMobile});
    EXPECT_FALSE(Ch().firebaseIsLogin());
    Ch().sendUID("u42");
    Ch().share("{}");
    Ch().facebookLogin();
    Ch().accountKitTokenCheck("123");
    Ch().openAppInGooglePlay();
    Ch().onFBEvent("fb_mobile_level_achieved", 2.5, "{\"fb_level\":3}");
    Ch().setPlayerLevel("7");
    // Gives a queued message the chance to arrive; without this frame the check on delivered_
    // would prove nothing.
    Frame();
    Platform::Browser::SetOpener(nullptr);
    EXPECT_TRUE(delivered_.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(calls_.empty());
    const std::string log = Logged();
    for (const char* line :
         {"[Channel]验证是否登入firebase", "[Channel发送UIDu42", "[Channel]分享 jsonShareContent:{}",
          "[Channel]登入facebook", "[Channel]验证手机号", "[Channel]跳转商店App界面",
          "[Channel]FB统计 key:fb_mobile_level_achieved valueToSum:2.5parametersJson:{\"fb_level\":3}",
          "[Channel]统计玩家等级 level : 7"})
        EXPECT_THAT(log, HasSubstr(line));
}

TEST_F(AndroidChannelTest, UnansweredMethodOrWrongResultTypeFails) {
    EXPECT_THROW(Ch().onEvent("x"), Platform::NativeMethodError);
    // A text is not converted, even when it reads as a number.
    Answer("sdk_int", std::string("26"));
    EXPECT_THROW(Ch().sdk_int(), Platform::NativeMethodError);
    // Null is accepted where a text is expected and reads as empty, unlike a reply of the wrong
    // type.
    Answer("os_ver", Platform::NativeValue{});
    EXPECT_EQ(Ch().os_ver(), "");
}

} // namespace
} // namespace ChannelTest
