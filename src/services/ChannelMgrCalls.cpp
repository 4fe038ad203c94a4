/*
 * Forwards statistics events to the platform channel by one of two routes chosen at compile time:
 * through the channel manager's singleton if its header can be found, otherwise straight to
 * Channel::Current. Both branches define the same functions, so callers link the same either way.
 * On the direct route an event is dropped when there is no current channel. SendAdwords lies
 * outside the branches and goes through the channel dispatcher in both builds.
 */
#include "services/ChannelMgrCalls.h"

#include "channel/Channel.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"

#include <nlohmann/json.hpp>

#if __has_include("channel/ChannelMgr.h")
#include "channel/ChannelMgr.h"
// One test of this macro picks the whole set of definitions below, so a signature changed in one
// branch has to be changed in the other too.
#define PINVALE_HAS_CHANNEL_MGR 1
#endif

namespace ProjectApp::ChannelMgrCalls {

#ifdef PINVALE_HAS_CHANNEL_MGR
void SendStatisticEvent(const std::string& key) {
    ChannelMgr::Instance().SendStatisticEvent(key);
}
void SendStatisticEventWithParam(const std::string& key, const std::string& param) {
    ChannelMgr::Instance().SendStatisticEventWithParam(key, param);
}
void SendStatisticEventWithTime(const std::string& key, int value, bool isLog) {
    ChannelMgr::Instance().SendStatisticEventWithTime(key, value, isLog);
}
void StartStatisticTimeEvent(const std::string& key) {
    ChannelMgr::Instance().StartStatisticTimeEvent(key);
}
void EndStatisticTimeEvent(const std::string& key, double maxMillSecond, bool isLog) {
    ChannelMgr::Instance().EndStatisticTimeEvent(key, maxMillSecond, isLog);
}
void DeleteStatisticTimeEvent(const std::string& key) {
    ChannelMgr::Instance().DeleteStatisticTimeEvent(key);
}
void SendFBEvent(const std::string& key) {
    ChannelMgr::Instance().SendFBEvent(key);
}
void SpendCoinEvent(const std::string& contentId, double total) {
    FBStatisticUtil::SpendCreditsEvent(FBMoneyType::Coin, contentId, total);
}
void SpendCreditEvent(const std::string& contentId, double total) {
    FBStatisticUtil::SpendCreditsEvent(FBMoneyType::Credit, contentId, total);
}
#else
// Until the channel manager is part of the build the plain events go to the channel as it would
// send them; the timed events need its clock and are not reported.
void SendStatisticEvent(const std::string& key) {
    if (Channel::Current) Channel::Current->onEvent(key);
}
void SendStatisticEventWithParam(const std::string& key, const std::string& param) {
    if (Channel::Current) Channel::Current->onEventParam(key, param);
}
void SendStatisticEventWithTime(const std::string& key, int value, bool isLog) {
    if (Channel::Current) Channel::Current->onEventValue(key, value, isLog);
}
// The empty bodies keep callers linking, and because start, end and delete are all without effect,
// no measurement is left half open.
void StartStatisticTimeEvent(const std::string&) {}
void EndStatisticTimeEvent(const std::string&, double, bool) {}
void DeleteStatisticTimeEvent(const std::string&) {}
void SendFBEvent(const std::string& key) {
    if (Channel::Current) Channel::Current->onFBEvent(key);
}
void SpendCoinEvent(const std::string& contentId, double total) {
    // The total is narrowed from double to float, which holds whole numbers exactly only up to
    // 16777216. Building the text with the JSON library escapes quotes and backslashes in
    // contentId.
    if (Channel::Current)
        Channel::Current->onFBEvent(
            "fb_mobile_spent_credits", static_cast<float>(total),
            nlohmann::json{{"fb_content_type", "Coin"}, {"fb_content_id", contentId}}.dump());
}
void SpendCreditEvent(const std::string& contentId, double total) {
    if (Channel::Current)
        Channel::Current->onFBEvent(
            "fb_mobile_spent_credits", static_cast<float>(total),
            nlohmann::json{{"fb_content_type", "Credit"}, {"fb_content_id", contentId}}.dump());
}
#endif

// The channel manager answers this raw message by reading the referrer.
void SendAdwords() {
    // Without a dispatcher the request is silently dropped.
    if (Quillon::ChannelDispatcher* channel = Quillon::ChannelDispatcher::Instance())
        channel->Dispatch(Quillon::ChannelRawMsg::SendAdwords);
}

} // namespace ProjectApp::ChannelMgrCalls
