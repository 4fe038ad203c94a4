#pragma once
// The channel manager's statistics operations that the account services call, in one place.
#include <string>

namespace ProjectApp::ChannelMgrCalls {

void SendStatisticEvent(const std::string& key);
void SendStatisticEventWithParam(const std::string& key, const std::string& param);
void SendStatisticEventWithTime(const std::string& key, int value, bool isLog);
void StartStatisticTimeEvent(const std::string& key);
void EndStatisticTimeEvent(const std::string& key, double maxMillSecond, bool isLog);
void DeleteStatisticTimeEvent(const std::string& key);
void SendFBEvent(const std::string& key);
// The standard spent-credits event, for coins and for credit.
void SpendCoinEvent(const std::string& contentId, double total);
void SpendCreditEvent(const std::string& contentId, double total);
// Sends "C2S_adwords" when the channel has an install referrer.
void SendAdwords();

} // namespace ProjectApp::ChannelMgrCalls
