#include "services/ChannelMgrCalls.h"

#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/log/LogUtil.h"

#if __has_include("channel/ChannelMgr.h")
#include "channel/ChannelMgr.h"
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
// Until the channel manager is part of the build these reports only reach the log.
void SendStatisticEvent(const std::string& key) {
    Quillon::LogUtil::LogFormat("[Statistic]{0}", key);
}
void SendStatisticEventWithParam(const std::string& key, const std::string& param) {
    Quillon::LogUtil::LogFormat("[Statistic]{0} {1}", key, param);
}
void SendStatisticEventWithTime(const std::string& key, int value, bool) {
    Quillon::LogUtil::LogFormat("[Statistic]{0} {1}", key, value);
}
void StartStatisticTimeEvent(const std::string&) {}
void EndStatisticTimeEvent(const std::string&, double, bool) {}
void DeleteStatisticTimeEvent(const std::string&) {}
void SendFBEvent(const std::string& key) {
    Quillon::LogUtil::LogFormat("[Statistic]{0}", key);
}
void SpendCoinEvent(const std::string& contentId, double total) {
    Quillon::LogUtil::LogFormat("[Statistic]fb_mobile_spent_credits Coin {0} {1}", contentId, total);
}
void SpendCreditEvent(const std::string& contentId, double total) {
    Quillon::LogUtil::LogFormat("[Statistic]fb_mobile_spent_credits Credit {0} {1}", contentId, total);
}
#endif

// The channel manager answers this raw message by reading the referrer.
void SendAdwords() {
    if (Quillon::ChannelDispatcher* channel = Quillon::ChannelDispatcher::Instance())
        channel->Dispatch(Quillon::ChannelRawMsg::SendAdwords);
}

} // namespace ProjectApp::ChannelMgrCalls
