/*
 * Plain data records for the account, which hold values and leave all checking to the code that
 * uses them. The top of the tree is S2C_info_data: its sections are nested records such as Basic,
 * Personal and Invite, or lists of history entries such as GiftRecordData and CreditRecordData.
 * Numbers and flags start at zero or false, while nested records and lists can be null, so readers
 * test those before going deeper. GiftRecordItemData and CashRecordItemData mirror a received
 * record for display and differ from it only in the type of `time`. Each struct repeats its
 * members in PINVALE_JSON_FIELDS, and the two lists must stay in step.
 */
#pragma once
// Account records: balances, personal data, invitations, reward history and the account-info
// sections that "S2C_info" and the login answer carry.
#include "net/protocol/ProtoTypes.h"

namespace ProjectApp::Protocol {

struct BasicDailyCheckIn {
    std::int32_t day = 0;
    std::int32_t next_time = 0;
    PINVALE_JSON_FIELDS(day, next_time)
};

struct SPEC_COIN_Basic {
    float PP = 0; // the PayPal balance kept by the server
    PINVALE_JSON_FIELDS(PP)
};

struct IAP_Item {
    NString platform;
    NString id;
    NString name;
    std::int32_t count = 0;
    std::int32_t expire_time = 0;
    PINVALE_JSON_FIELDS(platform, id, name, count, expire_time)
};

struct Basic {
    NRec<BasicDailyCheckIn> daily_check_in;
    std::int32_t credit = 0;
    double USD = 0;
    // Nested, so the balance is reached in two steps, `SPEC_COIN` and then `PP`; the record can be
    // null even when Basic itself is present.
    NRec<SPEC_COIN_Basic> SPEC_COIN;
    double IDP = 0;
    bool gifts_switch = false;
    NList<IAP_Item> IAP_items;
    PINVALE_JSON_FIELDS(daily_check_in, credit, USD, SPEC_COIN, IDP, gifts_switch, IAP_items)
};

struct Personal {
    NString mobile;
    std::int32_t invited = 0;
    NString firebase_token;
    std::int32_t redeem_cnt = 0;
    NString sex;
    NString nick;
    // Kept apart from `email`; the redeem requests have a `redeem_email` field of their own, and
    // C2S_set_personal does not send this one.
    NString redeem_email;
    NString email;
    NString icon;
    PINVALE_JSON_FIELDS(mobile, invited, firebase_token, redeem_cnt, sex, nick, redeem_email, email, icon)
};

struct History {
    // A double, unlike the int32 times in the other records, so convert it explicitly before
    // comparing it with one of them.
    double time = 0;
    NString uid;
    PINVALE_JSON_FIELDS(time, uid)
};

struct InviteTask {
    std::int32_t id = 0;
    std::int32_t count = 0;
    std::int32_t credit = 0;
    std::int32_t extra_credit = 0;
    // Text here, whereas the gift and cash records carry `status` as a number, so the two cannot
    // share one status check.
    NString status;
    PINVALE_JSON_FIELDS(id, count, credit, extra_credit, status)
};

struct Tasks {
    std::int32_t reset_time = 0;
    std::int32_t count = 0;
    NList<InviteTask> tasks;
    PINVALE_JSON_FIELDS(reset_time, count, tasks)
};

struct Invite {
    NString code;
    std::int32_t count = 0;
    std::int32_t credit = 0;
    // Only strings, not friend records; nick and icon have to come from elsewhere, such as a
    // FriendItem.
    NList<std::string> friends;
    NList<History> history;
    NRec<Tasks> tasks;
    PINVALE_JSON_FIELDS(code, count, credit, friends, history, tasks)
};

struct InviteWakeup_summary {
    std::int32_t count = 0;
    std::int32_t credit = 0;
    std::int32_t total = 0;
    std::int32_t pending = 0;
    std::int32_t active = 0;
    PINVALE_JSON_FIELDS(count, credit, total, pending, active)
};

struct InviteWakeup {
    bool can_wakeup = false;
    // May be null whatever `can_wakeup` says, so test it before reading a counter.
    NRec<InviteWakeup_summary> summary;
    PINVALE_JSON_FIELDS(can_wakeup, summary)
};

struct PayPalTrialInfo {
    bool is_got = false;
    std::int32_t last_ad_time = 0;
    std::int32_t today_watchad_cnt = 0;
    std::int32_t valid_online_time = 0;
    std::int32_t last_beat_time = 0;
    PINVALE_JSON_FIELDS(is_got, last_ad_time, today_watchad_cnt, valid_online_time, last_beat_time)
};

struct GiftRecordData {
    NString id;
    std::int32_t time = 0;
    std::int32_t status = 0;
    NString country;
    NString provider;
    // Says what kind of gift this is as text; unlike FriendItem::type it is not an enum number.
    NString type;
    NString currency;
    double amount = 0;
    std::int32_t credit = 0;
    PINVALE_JSON_FIELDS(id, time, status, country, provider, type, currency, amount, credit)
};

// Built locally for the gift list (the time already formatted); never sent.
struct GiftRecordItemData {
    NString id;
    // Display text: sort or compare by the numeric `time` of GiftRecordData before the conversion,
    // since formatted text need not sort in time order.
    NString time;
    std::int32_t status = 0;
    NString country;
    NString provider;
    NString type;
    NString currency;
    double amount = 0;
    std::int32_t credit = 0;
    PINVALE_JSON_FIELDS(id, time, status, country, provider, type, currency, amount, credit)
};

struct CashRecordData {
    std::int32_t time = 0;
    std::int32_t status = 0;
    std::int32_t diamond = 0;
    double USD = 0;
    double amount = 0;
    NString country;
    NString currency;
    PINVALE_JSON_FIELDS(time, status, diamond, USD, amount, country, currency)
};

// Built locally for the cash list (the time already formatted); never sent.
struct CashRecordItemData {
    // The one member whose type differs from CashRecordData; the others can be copied across
    // unchanged.
    NString time;
    std::int32_t status = 0;
    std::int32_t diamond = 0;
    double USD = 0;
    double amount = 0;
    NString country;
    NString currency;
    PINVALE_JSON_FIELDS(time, status, diamond, USD, amount, country, currency)
};

struct WakeUpCommission {
    NString uid;
    NString nick;
    NString icon;
    std::int32_t commission = 0;
    // A map of numbers beside the single `commission` value, so code that needs one pending figure
    // has to add up the entries.
    NMap<std::int32_t> pending_commission;
    PINVALE_JSON_FIELDS(uid, nick, icon, commission, pending_commission)
};

struct SPEC_COINs_PP {
    std::int32_t time = 0;
    NString from;
    float change = 0;
    float amount = 0;
    PINVALE_JSON_FIELDS(time, from, change, amount)
};

struct SPEC_COINs {
    NList<SPEC_COINs_PP> PP;
    PINVALE_JSON_FIELDS(PP)
};

// The kinds of a FriendItem.
// (`friend` is a C++ keyword, hence the trailing underscore.)
enum class SpecCoinRedeenItemType : std::int32_t { robot = 0, friend_ = 1, preFriend = 2 };

struct FriendItem {
    NString uid;
    NString nick;
    NString icon;
    std::int32_t type = 0; // a SpecCoinRedeenItemType
    // The cast does no range check: 2 gives preFriend, but 5 gives a value that equals no
    // enumerator. A switch on the result therefore needs a default branch.
    SpecCoinRedeenItemType ItemType() const { return static_cast<SpecCoinRedeenItemType>(type); }
    PINVALE_JSON_FIELDS(uid, nick, icon, type)
};

struct SPEC_COIN_records_PP {
    bool switch_open = false;
    std::int32_t switch_cnt = 0;
    float switch_coins = 0;
    // Sent separately from `friends` and not computed from it, so use the list's own size, not
    // this count, to bound a loop. The same holds for `pre_friend_cnt` and `pre_friends`.
    std::int32_t friend_cnt = 0;
    NList<FriendItem> friends;
    std::int32_t pre_friend_cnt = 0;
    // Same element type as `friends`, so once the two lists are merged only FriendItem::type still
    // tells the entries apart.
    NList<FriendItem> pre_friends;
    PINVALE_JSON_FIELDS(switch_open, switch_cnt, switch_coins, friend_cnt, friends, pre_friend_cnt,
                        pre_friends)
};

struct SPEC_COIN_records {
    NRec<SPEC_COIN_records_PP> PP;
    PINVALE_JSON_FIELDS(PP)
};

struct CreditRecordData {
    std::int32_t id = 0;
    std::int32_t time = 0;
    NString from;
    std::int32_t change = 0;
    std::int32_t amount = 0;
    PINVALE_JSON_FIELDS(id, time, from, change, amount)
};

struct SpecCoinRecordData {
    std::int32_t time = 0;
    std::int32_t status = 0;
    // A float beside a double `amount`: 0.1 stored here widens to about 0.10000000149, so compare
    // the two with a tolerance, not with ==.
    float coins = 0;
    double amount = 0;
    NString country;
    NString currency;
    PINVALE_JSON_FIELDS(time, status, coins, amount, country, currency)
};

// The account-info sections; a section left null did not change.
struct S2C_info_data {
    NRec<Invite> invite;
    NRec<InviteWakeup> invite_wakeup;
    NRec<Basic> basic;
    NRec<Personal> personal;
    NRec<PayPalTrialInfo> paypal_trial;
    NList<GiftRecordData> gifts;
    NList<CashRecordData> redeem_cashes;
    // The spelling with one "m" is also the JSON key, so correcting it on one side alone would
    // stop the section from being matched.
    NList<WakeUpCommission> rank_commision;
    // The Protocol:: prefix is needed because the member has the same name as its type;
    // unqualified, the name would change meaning inside the struct, which C++ does not allow.
    NRec<Protocol::SPEC_COINs> SPEC_COINs;
    NRec<Protocol::SPEC_COIN_records> SPEC_COIN_records;
    NList<CreditRecordData> credits;
    PINVALE_JSON_FIELDS(invite, invite_wakeup, basic, personal, paypal_trial, gifts, redeem_cashes,
                        rank_commision, SPEC_COINs, SPEC_COIN_records, credits)
};

} // namespace ProjectApp::Protocol
