/*
 * Drives the channel manager against a scripted channel and checks what it asks of the native
 * side, what it sends to the server and what it shows on screen. The fixture puts the scripted
 * channel, a capturing sender and interface listeners in place before it starts the manager, so a
 * test reads its evidence from calls, sent, ui or the log. Native callbacks enter through Post,
 * which queues a raw message and runs a frame to deliver it. Time has two sources: the fixture's
 * clock for measured durations, and stepped frames for timers.
 */
#include "ChannelFixture.h"

#include "appmsg/ChannelMsg.h"
#include "channel/AdsConst.h"
#include "channel/BaseChannel.h"
#include "channel/Channel.h"
#include "channel/ChannelMgr.h"
#include "channel/FBStatisticUtil.h"
#include "channel/FirebaseUserInfo.h"
#include "channel/StatisticConst.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/launch/App.h"
#include "framework/time/DateTimeMgr.h"
#include "framework/timer/TimerMgr.h"
#include "net/WSNetDispatcher.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/ReportProto.h"
#include "net/protocol/SerializeUtil.h"

#include <gmock/gmock.h>

namespace ChannelTest {
namespace {

using ProjectApp::AdsConst;
using ProjectApp::Channel;
using ProjectApp::ChannelMgr;
using Quillon::ChannelRawMsg;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// A channel whose native answers the test scripts; it writes down what the manager asks of it.
class ScriptedChannel : public ProjectApp::BaseChannel {
public:
    // One line per recorded call, holding the method name and its arguments, so a single
    // comparison covers content and order.
    std::vector<std::string> calls;
    // Answers the readiness question for whatever key is asked; tests flip it in the middle of a
    // flow.
    bool videoReady = true;
    // Stays empty until a test fills it, which stands for an install without a referrer.
    std::string referrer;

    void onEvent(const std::string& key) override { calls.push_back("onEvent " + key); }
    void onEventParam(const std::string& key, const std::string& value) override {
        calls.push_back("onEventParam " + key + " " + value);
    }
    // The " log" suffix appears only when isLog is true, so the expected lines also pin that flag.
    void onEventValue(const std::string& key, std::int32_t value, bool isLog) override {
        calls.push_back("onEventValue " + key + " " + std::to_string(value) + (isLog ? " log" : ""));
    }
    void onFBEvent(const std::string& key, const std::string& value) override {
        calls.push_back("onFBEvent " + key + " " + value);
    }
    // The number is printed in its shortest exact form, so a float that was widened to double
    // shows its extra digits.
    void onFBEvent(const std::string& key, double valueToSum, const std::string& json) override {
        calls.push_back("onFBEvent " + key + " " + fmt::format("{}", valueToSum) + " " + json);
    }
    void showInterstitialAd(const std::string& key) override { calls.push_back("showInterstitialAd " + key); }
    void preLoadInterstitialAd(const std::string& key) override {
        calls.push_back("preLoadInterstitialAd " + key);
    }
    // Queries such as this one and getAdWords are not recorded; the expected lists hold commands
    // only.
    bool isPreLoadVideoAdSuccess(const std::string&) override { return videoReady; }
    void preLoadVideoAd(const std::string& key) override { calls.push_back("preLoadVideoAd " + key); }
    void showVideoAd(const std::string& key, std::int32_t viewId) override {
        calls.push_back("showVideoAd " + key + " " + std::to_string(viewId));
    }
    void share(const std::string& json) override { calls.push_back("share " + json); }
    void toast(const std::string& text) override { calls.push_back("toast " + text); }
    void reportError(const std::string& text) override { calls.push_back("reportError " + text); }
    std::string getAdWords() override { return referrer; }
};

// Owns the login data and captured output that the manager reaches through callbacks. Those
// callbacks hold a pointer to the fixture, so they must be taken out again before it is destroyed.
class ChannelMgrTest : public ChannelFixture {
protected:
    ChannelMgrTest() {
        auto& root = Rt().GetScene().CreateObject("[Channel]");
        auto scripted = std::make_unique<ScriptedChannel>();
        // Taken before ownership moves to Channel::Current, because scripted is null afterwards.
        // The pointer is good only while Channel::Current keeps this object.
        channel = scripted.get();
        scripted->Init(root);
        Channel::Current = std::move(scripted);
        Quillon::TimerMgr::Instance()->Init();
        // Stands in for the transport: each message is turned into JSON and kept, so an index into
        // sent is the order of sending.
        ProjectApp::Protocol::BaseC2SJsonProto::SetSender(
            [this](ProjectApp::Protocol::BaseC2SJsonProto& msg) {
                Json j;
                msg.WriteJson(j);
                sent.push_back(j);
                return true;
            });
        for (auto id : {Quillon::AppMsg::UI_DisplayWaitTimeUI, Quillon::AppMsg::UI_HideWaitUI,
                        Quillon::AppMsg::UI_ShowPlatformTipsUI})
            Quillon::AppDispatcher::Instance().AddListener(
                id, Quillon::Dispatcher<std::uint32_t>::OnEvent::From([this, id](const std::any& p) {
                    if (const auto* wait = std::any_cast<Quillon::WaitTimeActionClass>(&p))
                        ui.push_back("wait " + fmt::format("{}", wait->waitTime));
                    else if (const auto* text = std::any_cast<std::string>(&p))
                        ui.push_back("tip " + *text);
                    else
                        ui.push_back(id == Quillon::AppMsg::UI_HideWaitUI ? "hide" : "?");
                }));
        // Both are functions rather than values, so a test can change login or newUser after
        // StartUp and the manager sees the change at its next question.
        ChannelMgr::Login = {[this] { return &login; }, [this] { return newUser; }};
        mgr = &ChannelMgr::Instance();
        mgr->Init();
        mgr->StartUp();
        // Replaces chance with a fixed number that is read at each draw.
        mgr->randomValue = [this] { return draw; };
    }
    // Login and the sender are static and would outlive this object with a dangling pointer to it.
    // The manager is disposed first, while the data it may ask for still exists.
    ~ChannelMgrTest() override {
        mgr->Dispose();
        ChannelMgr::Login = {};
        ProjectApp::Protocol::BaseC2SJsonProto::SetSender(nullptr);
    }
    // Game time passes in frames of a quarter second.
    void Seconds(float seconds) {
        // A part of a quarter counts as a whole frame: Seconds(5.0f) makes 20 steps, Seconds(5.1f)
        // makes 21 and so passes 5.25 seconds.
        for (float t = 0; t < seconds; t += 0.25f)
            Rt().Step(0.25f);
    }
    // The frame delivers the queued message before Post returns. If a handler queues a message of
    // its own, the test needs one more frame.
    void Post(std::uint32_t msgId, const std::any& payload = std::string("max")) {
        Quillon::ChannelDispatcher::Instance()->Dispatch(msgId, payload);
        Frame();
    }

    ScriptedChannel* channel = nullptr;
    ChannelMgr* mgr = nullptr;
    ProjectApp::Protocol::S2C_reg_login_data login;
    bool newUser = false;
    float draw = 0.5f;
    std::vector<Json> sent;
    std::vector<std::string> ui;
};

TEST_F(ChannelMgrTest, TimedEventsReportOnceWithinTheirMaximum) {
    mgr->StartStatisticTimeEvent("networkavailable_delay");
    clock_.AdvanceMilliseconds(1500);
    mgr->EndStatisticTimeEvent("networkavailable_delay", 60000, false);
    // The first end used up the start, so this repeat reports nothing.
    mgr->EndStatisticTimeEvent("networkavailable_delay", 60000, false);

    mgr->StartStatisticTimeEvent("loading_time");
    // One millisecond above the limit of 120000 given below.
    clock_.AdvanceMilliseconds(120001);
    mgr->EndStatisticTimeEvent("loading_time", 120000, true); // too long: dropped and forgotten
    // This limit would admit 120001 ms, so silence here proves that the rejected start was erased
    // and not kept for a later try.
    mgr->EndStatisticTimeEvent("loading_time", 4294967295.0, true);

    mgr->StartStatisticTimeEvent("game_settings_url_fail");
    mgr->EndStatisticTimeEvent("game_settings_url_fail", 1000, true); // no time passed: nothing

    mgr->StartStatisticTimeEvent("game_settings_url_success");
    // These 10 ms must not count: the event is reported with 250, not 260.
    clock_.AdvanceMilliseconds(10);
    mgr->StartStatisticTimeEvent("game_settings_url_success"); // a new start replaces the old one
    mgr->StartStatisticTimeEvent("game_settings_url_fail");
    clock_.AdvanceMilliseconds(250);
    // Deleting drops the start without a report, so the end that follows finds nothing although
    // 250 ms have passed.
    mgr->DeleteStatisticTimeEvent("game_settings_url_fail");
    mgr->EndStatisticTimeEvent("game_settings_url_fail", 4294967295.0, true);
    mgr->EndStatisticTimeEvent("game_settings_url_success", 4294967295.0, true);

    EXPECT_THAT(channel->calls, ElementsAre("onEventValue networkavailable_delay 1500",
                                            "onEventValue game_settings_url_success 250 log"));
}

TEST_F(ChannelMgrTest, InterstitialGateFollowsTheLoginProbability) {
    struct Case {
        std::optional<double> idp;
        float draw;
        bool shown;
    };
    // IDP is a percentage, divided by 100 and compared strictly with the draw. With 50 the bound
    // is 0.5, so 0.49 shows the ad and 0.5 does not; with 0 even a draw of 0.0 fails, and with 100
    // a draw of exactly 1.0 still fails.
    const Case cases[] = {{std::nullopt, 0.0f, false}, {0.0, 0.0f, false},  {100.0, 0.9999f, true},
                          {100.0, 1.0f, false},        {50.0, 0.49f, true}, {50.0, 0.5f, false}};
    for (const auto& c : cases) {
        if (c.idp) {
            login.basic.emplace();
            login.basic->IDP = *c.idp;
        } else {
            // Login data without the basic section is a different case from an IDP of 0, yet it
            // must also keep the ad hidden.
            login.basic.reset();
        }
        draw = c.draw;
        EXPECT_EQ(mgr->CanShowInterstitial(), c.shown) << c.idp.value_or(-1) << " " << c.draw;
    }
    EXPECT_THAT(Logged(), HasSubstr("[ChannelMgr]CanShowInterstitial 不显示插屏 IDP:0 probability:0"));
    EXPECT_THAT(
        Logged(),
        HasSubstr("[ChannelMgr]CanShowInterstitial probability:0.5 randomSeed:0.49 是否显示插屏True"));
}

TEST_F(ChannelMgrTest, InterstitialCallbackRunsOnceOnCloseAndNeverWhenGated) {
    std::vector<bool> results;
    login.basic.emplace();
    // The gate refuses this ad, and its callback must not be kept, or the close message below
    // would run it.
    mgr->ShowClosePanelInterstitialAd([&](bool r) { results.push_back(r); });
    Post(ChannelRawMsg::OnInterstitialAdClose);
    EXPECT_TRUE(results.empty()) << "IDP 0: nothing shown, nothing called";

    // With the default draw of 0.5 an IDP of 100 gives 0.5 < 1.0, so the gate opens.
    login.basic->IDP = 100;
    // A new user adds a second statistics event after the ad is shown.
    newUser = true;
    mgr->ShowGameEndInterstitialAd([&](bool r) { results.push_back(r); });
    Post(ChannelRawMsg::OnInterstitialAdClose);
    // The first close consumed the callback, so a second one must not answer again.
    Post(ChannelRawMsg::OnInterstitialAdClose);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_THAT(channel->calls,
                ElementsAre("showInterstitialAd gameover_fs_close", "onEvent new_user_interstitial_ad_show"));
}

TEST_F(ChannelMgrTest, VideoFlowWithWaitScreenTipsAndOneAnswerPerRequest) {
    std::vector<bool> results;
    // All three requests write to the same list, so an extra or missing answer shows up in the
    // later comparisons too.
    const auto record = [&](bool r) { results.push_back(r); };

    mgr->ShowVideoAd(record);
    Post(ChannelRawMsg::OnVideoAdOpen);
    Post(ChannelRawMsg::OnVideoAdRewarded);
    Post(ChannelRawMsg::OnVideoAdClosed); // after the reward: nobody is waiting any more
    EXPECT_EQ(results, std::vector<bool>{true});
    // One wait screen, then a hide for each of the three posted messages: hiding is repeated even
    // when the screen is already gone.
    EXPECT_THAT(ui, ElementsAre("wait 5", "hide", "hide", "hide"));
    EXPECT_THAT(channel->calls, ElementsAre("showVideoAd RewardVideo_fs_mediation 0", "onEvent video_ad_play",
                                            "onEvent video_ad_complete"));

    channel->calls.clear();
    ui.clear();
    // This overload shows the ad under the caller's key, but the preload after the failure goes
    // back to the default key.
    mgr->ShowVideoAd("other_video", record);
    Post(ChannelRawMsg::OnVideoAdFaiToLoaded);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    // The failure text turns up twice: as a tip in ui, and as a toast on the channel because the
    // manager turns platform tips into toasts.
    EXPECT_THAT(ui, ElementsAre("wait 5", "hide", std::string("tip ") + ChannelMgr::VideoAdFailedInfo));
    EXPECT_THAT(channel->calls, ElementsAre("showVideoAd other_video 0", "onEvent video_ad_play",
                                            std::string("toast ") + ChannelMgr::VideoAdFailedInfo,
                                            "preLoadVideoAd RewardVideo_fs_mediation"));

    channel->calls.clear();
    ui.clear();
    // With no video ready the manager neither shows an ad nor opens the wait screen. It preloads
    // one, tells the player and answers false without waiting for a frame.
    channel->videoReady = false;
    mgr->ShowVideoAd(record);
    EXPECT_EQ(results, (std::vector<bool>{true, false, false})) << "not ready: answered at once";
    EXPECT_THAT(ui, ElementsAre(std::string("tip ") + ChannelMgr::VideoAdLoadingInfo));
    EXPECT_THAT(channel->calls, ElementsAre("preLoadVideoAd RewardVideo_fs_mediation",
                                            std::string("toast ") + ChannelMgr::VideoAdLoadingInfo));
}

TEST_F(ChannelMgrTest, PlatformTipsBecomeToasts) {
    // No frame runs before the check, so the toast has to happen within this call.
    Quillon::App::ShowPlatformTipsUI("hello");
    EXPECT_THAT(channel->calls, ElementsAre("toast hello"));
}

TEST_F(ChannelMgrTest, ReadinessIsPolledEveryFiveSecondsUntilTheVideoIsReady) {
    std::vector<bool> states;
    channel->videoReady = false;
    mgr->StartBindVideoAdState([&](bool ready) { states.push_back(ready); });
    // Binding reports the current state at once, before any timer has fired.
    EXPECT_EQ(states, std::vector<bool>{false});
    // Steps to 5.25 seconds, just past the first poll. That poll finds the video still missing and
    // preloads again, but adds nothing to states, since the answer has not changed.
    Seconds(5.1f);
    EXPECT_EQ(channel->calls.size(), 2u) << "preloaded at the start and at the first poll";
    channel->videoReady = true;
    // Reaches 10.25 seconds and so covers the second poll, which finds the video ready and reports
    // it without another preload.
    Seconds(5.0f);
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    Seconds(20.0f);
    EXPECT_EQ(channel->calls.size(), 2u) << "polling stopped once ready";

    // A finished video that left nothing loaded starts the polling again.
    channel->videoReady = false;
    // The refresh reports the lost readiness at once and preloads, which is the third call counted
    // below.
    mgr->RefreshVideoAdState();
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
    // Unbinding ends the polling: 20 more seconds would otherwise have brought further preloads.
    mgr->EndBindVideoAdState();
    Seconds(20.0f);
    EXPECT_EQ(channel->calls.size(), 3u);
}

TEST_F(ChannelMgrTest, SharingBuildsBothTextsFromTheLoginLinks) {
    login.conf.emplace();
    login.conf->share_links.emplace();
    login.conf->share_links->whatsapp = "https://wa.example/?r=";
    login.conf->share_links->more = "https://more.example/?r=";
    // Only the PayPal share reads this code; Share uses the one it is given.
    login.invite_code = "INV9";
    newUser = true;
    mgr->Share("ABC", true);
    mgr->PayPalTrialShare();
    // Two shares with one statistics event each. The assertion stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(channel->calls.size(), 4u);
    const std::string text = "The Best Mobile Game. Free Cash Rewards, just on pinvale! Then Download and "
                             "Input My Referral Code: ABC "
                             "to Win Cash!";
    // Skips the six characters of "share ". Comparing parsed JSON keeps the order of the keys out
    // of the test.
    const Json share = Json::parse(channel->calls[0].substr(6));
    // The code appears twice in each text, once in the sentence and once at the end of the link,
    // whose "?r=" is left open for it.
    EXPECT_EQ(share, (Json{{"whatsapp", text + "https://wa.example/?r=ABC"},
                           {"more", text + "https://more.example/?r=ABC"}}));
    EXPECT_EQ(channel->calls[1], "onEvent new_user_share");
    EXPECT_THAT(channel->calls[2], HasSubstr("Come help me get a $1 PayPal card."));
    EXPECT_THAT(channel->calls[2], HasSubstr("Referral Code: INV9 to Win Cash!https://wa.example/?r=INV9"));
    EXPECT_EQ(channel->calls[3], "onEvent paypaltrial_share");
    EXPECT_THAT(Logged(), HasSubstr("[ChannelMgr]分享 code:ABC isWhitelist:True"));
    EXPECT_THAT(Logged(), HasSubstr("[ChannelMgr]PayPal体验卡分享 code:INV9 \n"));
}

TEST_F(ChannelMgrTest, PushesAreScheduledOnTheDeviceClock) {
    // 2023-11-14 22:13:20 UTC, on a UTC device.
    const std::int64_t now = 1'700'000'000;
    // Takes off the 80000 seconds since midnight, leaving 1699920000, a whole number of days.
    const std::int64_t midnight = now - (22 * 3600 + 13 * 60 + 20);
    // The delay is in seconds here and in hours for SendOncePush, where 2 becomes 7200.
    mgr->SendTestPush("test", "body", "", 30);
    mgr->SendOncePush("once", "body", "Title", 2);
    // Day offset, hour and minute count from midnight, not from now: one day plus 9:30 is midnight
    // + 120600.
    mgr->SendPush("daily", "body", "Title", 1, 9, 30, -1);
    mgr->SendPush("repeat", "body", "", 0, 20, 0, 86400);
    mgr->SendClearPush(std::nullopt);
    mgr->SendClearPush(std::vector<std::string>{"daily", "repeat"});
    // Six calls give five messages, because clearing without a list of types sends nothing.
    ASSERT_EQ(sent.size(), 5u);
    const auto data = [&](std::size_t i) { return sent[i]["data"]; };
    EXPECT_EQ(sent[0]["type"], "C2S_push");
    // An empty title travels as null, and a push that does not repeat has both end and interval at
    // 0.
    EXPECT_EQ(data(0), (Json{{"type", "test"},
                             {"content", "body"},
                             {"title", nullptr},
                             {"start", now + 30},
                             {"end", 0},
                             {"interval", 0}}));
    EXPECT_EQ(data(1)["start"], now + 7200);
    EXPECT_EQ(data(1)["title"], "Title");
    EXPECT_EQ(data(2)["start"], midnight + 86400 + 9 * 3600 + 30 * 60);
    EXPECT_EQ(data(2)["interval"], -1);
    EXPECT_EQ(data(2)["end"], 0) << "a negative interval has no end";
    EXPECT_EQ(data(3)["interval"], 86400);
    // A repeating push ends 1296000 seconds, or 15 days, after today's midnight.
    EXPECT_EQ(data(3)["end"], midnight + 1296000);
    EXPECT_EQ(sent[4]["type"], "C2S_clear_push");
    EXPECT_EQ(data(4)["types"], (Json{"daily", "repeat"}));
    EXPECT_THAT(Logged(), HasSubstr("[ChannelMgr]SendTestPush 推送消息将于：2023/11/14 22:13:50 开始推送"));
    EXPECT_THAT(Logged(), HasSubstr("[ChannelMgr]清除推送"));
}

TEST_F(ChannelMgrTest, NativeCallbacksAreForwarded) {
    std::vector<ProjectApp::FirebaseUserInfo> logins;
    // Listens for the manager's own message, which carries the parsed record, and not for the raw
    // one with the JSON text posted below.
    Quillon::ChannelDispatcher::Instance()->AddListener(
        ProjectApp::ChannelMsg::OnLoginBindToken,
        Quillon::Dispatcher<std::uint32_t>::OnEvent::From(
            [&](const std::any& p) { logins.push_back(std::any_cast<ProjectApp::FirebaseUserInfo>(p)); }));
    Post(ChannelRawMsg::ReportError, std::string("EXCEPTION: boom"));
    Post(ChannelRawMsg::OnLoginBindToken, std::string(R"({"isSuccess":true,"type":"google","id":"g1"})"));
    Frame(); // the record itself travels through the queue
    // The referrer is still empty, so nothing is sent; only the next post of the same message
    // reaches the server.
    Post(ChannelRawMsg::SendAdwords, std::any());
    channel->referrer = "utm_source=test";
    Post(ChannelRawMsg::SendAdwords, std::any());
    Post(ChannelRawMsg::OnAdEvent,
         std::string(R"({"sdk":"max","type":"video","id":"1","name":"n","event":"show"})"));
    Post(ChannelRawMsg::ReportError, 42); // the wrong kind of payload counts as absent

    // The number 42 arrives as an empty text: the report is still made, not skipped.
    EXPECT_THAT(channel->calls, ElementsAre("reportError EXCEPTION: boom", "reportError "));
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0].isSuccess);
    EXPECT_EQ(logins[0].id, "g1");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["type"], "C2S_adwords");
    EXPECT_EQ(sent[0]["data"], (Json{{"referrer", "utm_source=test"}}));
    EXPECT_EQ(sent[1]["type"], "C2S_ad_event");
    EXPECT_EQ(sent[1]["data"]["event"], "show");
    EXPECT_THAT(Logged(), HasSubstr("[ChannelMgr]SendAdwords adwords:utm_source=test"));
    EXPECT_THAT(Logged(), HasSubstr("[ChannelMgr]OnAdEvent"));
}

TEST_F(ChannelMgrTest, ServerPushAnswersAreLoggedUnlessTheyCarryAnError) {
    for (const char* err : {"", "push refused"}) {
        auto msg = std::make_unique<ProjectApp::Protocol::S2C_push>();
        msg->err = err;
        // The log quotes this raw text, so it has to agree with the err field set above.
        msg->SetJson(std::string(R"({"type":"S2C_push","err":")") + err + R"(","data":{"id":7}})");
        Quillon::WSNetDispatcher::Instance()->Dispatch(std::move(msg));
    }
    Frame();
    EXPECT_THAT(Logged(),
                HasSubstr(R"([ChannelMgr]响应推送回调 msg: {"type":"S2C_push","err":"","data":{"id":7}})"));
    const std::string log = Logged();
    std::size_t count = 0;
    // Searching on from at + 1 steps past the last match. The count is needed because a substring
    // check alone would also pass if both answers were logged.
    for (auto at = log.find("[ChannelMgr]响应推送回调"); at != std::string::npos;
         at = log.find("[ChannelMgr]响应推送回调", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << "the answer with an error is ignored";
}

TEST_F(ChannelMgrTest, FacebookEventsOfTheGame) {
    ProjectApp::FBStatisticUtil::AchieveLevelEvent(3);
    // The amount passes through a float: 1.1 becomes 1.100000023841858 when widened to double. The
    // JSON is compared as text, so the order of its keys is fixed as well.
    ProjectApp::FBStatisticUtil::SpendCreditsEvent(ProjectApp::FBMoneyType::Coin, "lane_2", 1.1);
    EXPECT_THAT(
        channel->calls,
        ElementsAre(
            R"(onFBEvent fb_mobile_level_achieved {"fb_level":3})",
            R"(onFBEvent fb_mobile_spent_credits 1.100000023841858 {"fb_content_type":"Coin","fb_content_id":"lane_2"})"));
}

TEST(StatisticConstTest, ValuesAreTheNamesSaveTheDashboardSpellings) {
    using ProjectApp::StatisticConst;
    EXPECT_STREQ(StatisticConst::get_paypal_card, "get_paypal_card");
    // The leading space is part of the event key; trimming it would report under a different key.
    // The impression key below has none.
    EXPECT_STREQ(StatisticConst::banner_sdk_request, " banner_sdk_request");
    EXPECT_STREQ(StatisticConst::interstitial_sdk_click, " interstitial_sdk_click");
    EXPECT_STREQ(StatisticConst::interstitial_sdk_impression, "interstitial_sdk_impression");
    EXPECT_STREQ(StatisticConst::basicInfos_cash_btn_click, "sbasicInfo_cash_btn_click");
    EXPECT_STREQ(StatisticConst::offline_video_ad_btn_click_success, "offline_video_ad_btn_click_succeed");
}

} // namespace
} // namespace ChannelTest
