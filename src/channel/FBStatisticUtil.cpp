/*
 * Builds the Facebook level and credit-spending events from the FBStatisticConst names and sends
 * them through ChannelMgr.
 */
#include "channel/FBStatisticUtil.h"

#include "channel/ChannelMgr.h"
#include "channel/FBStatisticConst.h"

namespace ProjectApp {

// A value other than Coin reads as Credit, so a new enumerator needs its own case here.
const char* FBStatisticUtil::NameOf(FBMoneyType type) {
    return type == FBMoneyType::Coin ? "Coin" : "Credit";
}

void FBStatisticUtil::AchieveLevelEvent(std::int32_t level) {
    ChannelMgr::Instance().SendFBEvent(FBStatisticConst::EVENT_NAME_ACHIEVED_LEVEL,
                                       ChannelMgr::FBParams{{FBStatisticConst::EVENT_PARAM_LEVEL, level}});
}

void FBStatisticUtil::SpendCreditsEvent(FBMoneyType type, const std::string& contentId, double total) {
    ChannelMgr::Instance().SendFBEvent(
        FBStatisticConst::EVENT_NAME_SPENT_CREDITS, static_cast<double>(static_cast<float>(total)),
        ChannelMgr::FBParams{{FBStatisticConst::EVENT_PARAM_CONTENT_TYPE, NameOf(type)},
                             {FBStatisticConst::EVENT_PARAM_CONTENT_ID, contentId}});
}

} // namespace ProjectApp
