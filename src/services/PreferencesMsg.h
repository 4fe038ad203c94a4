/*
 * Declares one string constant per preference, its text spelled exactly like its identifier, so
 * code that announces a change and code that subscribes to it share a single spelling.
 * PreferencesMgr passes these constants when it saves collections, and StatisticCtrl subscribes
 * with one of them.
 */
#pragma once
// The keys of the player preferences; each is the message key of its change on the preference
// dispatchers.
namespace ProjectApp {

// The # operator turns the argument into text, so an entry coin yields a constant coin holding
// "coin". Renaming an entry therefore changes the key itself.
#define PINVALE_PREFERENCES_MSG(name) static constexpr const char* name = #name;

// coin and _coin are separate keys, for the double and the big-integer form.
struct PreferencesMsg {
    PINVALE_PREFERENCES_MSG(configFlag)
    PINVALE_PREFERENCES_MSG(lastQuitTimeStamp)
    PINVALE_PREFERENCES_MSG(gpCardTableName)
    PINVALE_PREFERENCES_MSG(gpCardTodayGetTimes)
    PINVALE_PREFERENCES_MSG(gpCardCurrentLevel)
    PINVALE_PREFERENCES_MSG(gpCardCurrentReward)
    PINVALE_PREFERENCES_MSG(gpCardTotalGetTimes)
    PINVALE_PREFERENCES_MSG(gpCardFinal)
    PINVALE_PREFERENCES_MSG(usePropTimes)
    PINVALE_PREFERENCES_MSG(todayUsePropTimes)
    PINVALE_PREFERENCES_MSG(videoTimes)
    PINVALE_PREFERENCES_MSG(redeemCardIds)
    PINVALE_PREFERENCES_MSG(paypalRange)
    PINVALE_PREFERENCES_MSG(max_score)
    PINVALE_PREFERENCES_MSG(exp)
    PINVALE_PREFERENCES_MSG(level)
    PINVALE_PREFERENCES_MSG(level_progress)
    PINVALE_PREFERENCES_MSG(acc_credit)
    PINVALE_PREFERENCES_MSG(coin)
    PINVALE_PREFERENCES_MSG(acc_coin)
    PINVALE_PREFERENCES_MSG(_coin)
    PINVALE_PREFERENCES_MSG(_acc_coin)
    PINVALE_PREFERENCES_MSG(date)
    PINVALE_PREFERENCES_MSG(lastLoginDays)
    PINVALE_PREFERENCES_MSG(offline_timestamp)
    PINVALE_PREFERENCES_MSG(life)
    PINVALE_PREFERENCES_MSG(daily)
    PINVALE_PREFERENCES_MSG(claim_achievements)
    PINVALE_PREFERENCES_MSG(claim_dailytasks)
    PINVALE_PREFERENCES_MSG(hacker_pgs)
    PINVALE_PREFERENCES_MSG(data_ver)
};

#undef PINVALE_PREFERENCES_MSG

} // namespace ProjectApp
