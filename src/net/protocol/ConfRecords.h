/*
 * Holds the configuration as a tree of plain records with Conf at the top. Sections are nested
 * records or lists that can be null, so a reader checks each level on the way down, for example
 * `spec_coins`, then `PP`, then `switch_pre`, before reaching `friends`. The records enforce no
 * limits themselves; the code that uses them has to apply the values.
 */
#pragma once
// The operation configuration sent with the login answer when the client's copy is stale.
#include "net/protocol/ProtoTypes.h"

namespace ProjectApp::Protocol {

struct DailyCheckInAward {
    std::int32_t credit = 0;
    PINVALE_JSON_FIELDS(credit)
};

struct ConfDailyCheckIn {
    // Nothing ties this to the length of `awards`, so check the list's size before indexing it by
    // day.
    std::int32_t days = 0;
    NList<DailyCheckInAward> awards;
    PINVALE_JSON_FIELDS(days, awards)
};

struct ShareLinks {
    NString facebook;
    NString gplus;
    NString instagram;
    NString youtube;
    NString more;
    NString whatsapp;
    PINVALE_JSON_FIELDS(facebook, gplus, instagram, youtube, more, whatsapp)
};

struct RedeemCash {
    NString country;
    NString currency;
    NString currency_code;
    double diamond_rate = 0;
    double USD_rate = 0;
    // The record does not check that this is at most `max_amount`, nor that an amount lies between
    // them.
    double min_amount = 0;
    double max_amount = 0;
    PINVALE_JSON_FIELDS(country, currency, currency_code, diamond_rate, USD_rate, min_amount, max_amount)
};

struct ConfigInvite {
    std::int32_t credit = 0;
    double USD = 0;
    std::int32_t invited_credit = 0;
    PINVALE_JSON_FIELDS(credit, USD, invited_credit)
};

struct TaskCenter {
    NList<std::string> orders;
    PINVALE_JSON_FIELDS(orders)
};

struct ConfClient {
    NRec<TaskCenter> task_center;
    std::int32_t interstitial_time_interval = 0;
    // Raw Json without a fixed shape, so test that a key exists and has the expected type before
    // reading it; `ads` in Conf is the same.
    Json ad_limit;
    PINVALE_JSON_FIELDS(task_center, interstitial_time_interval, ad_limit)
};

struct RaffleReward {
    std::int32_t number = 0;
    std::int32_t type = 0;
    std::int32_t value = 0;
    // Nothing here makes the probabilities of a list add up to 1, so a draw should not rely on
    // that sum.
    float probability = 0;
    PINVALE_JSON_FIELDS(number, type, value, probability)
};

struct RaffleTicket {
    std::int32_t price = 0;
    std::int32_t tickets = 0;
    PINVALE_JSON_FIELDS(price, tickets)
};

struct PayPalTrialConf {
    std::int32_t ads_cooldown_time = 0;
    std::int32_t ads_daily_limit = 0;
    // A float, while `ads_cooldown_time` is a whole number; mixing them in arithmetic gives a
    // float.
    float ads_cooling_time_threshold = 0;
    float ads_reduce_time = 0;
    std::int32_t first_redeem_usd = 0;
    std::int32_t require_friends_count = 0;
    float require_online_time = 0;
    PINVALE_JSON_FIELDS(ads_cooldown_time, ads_daily_limit, ads_cooling_time_threshold, ads_reduce_time,
                        first_redeem_usd, require_friends_count, require_online_time)
};

struct SpecCoins_Switchpre {
    std::int32_t friends = 0;
    PINVALE_JSON_FIELDS(friends)
};

struct SpecCoins_PP {
    float switch_limit = 0;
    float switch_max = 0;
    std::int32_t day_limit = 0;
    NRec<SpecCoins_Switchpre> switch_pre;
    float each_coins = 0;
    PINVALE_JSON_FIELDS(switch_limit, switch_max, day_limit, switch_pre, each_coins)
};

struct SpecCoins {
    // The single coin kind in this record, under the same key as in SPEC_COIN_Basic and
    // SPEC_COINs.
    NRec<SpecCoins_PP> PP;
    PINVALE_JSON_FIELDS(PP)
};

struct Conf {
    NRec<ConfDailyCheckIn> daily_check_in;
    NRec<ShareLinks> share_links;
    NRec<RedeemCash> redeem_cash;
    NRec<ConfigInvite> invite;
    Json ads;
    NRec<ConfClient> client;
    NList<RaffleReward> reward;
    NList<RaffleTicket> shop;
    std::int32_t daily_free = 0;
    float sale_rate = 0;
    float sale_max = 0;
    std::int32_t ad_cnt = 0;
    std::int32_t ad_wait_time = 0;
    NRec<PayPalTrialConf> paypal_trial;
    NList<std::string> hacker_pgs; // packages whose presence marks a tampered device
    // Lower case, unlike `SPEC_COINs` in S2C_info_data: this holds the rules, that one the
    // account's entries.
    NRec<SpecCoins> spec_coins;
    PINVALE_JSON_FIELDS(daily_check_in, share_links, redeem_cash, invite, ads, client, reward, shop,
                        daily_free, sale_rate, sale_max, ad_cnt, ad_wait_time, paypal_trial, hacker_pgs,
                        spec_coins)
};

} // namespace ProjectApp::Protocol
