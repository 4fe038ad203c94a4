/*
 * Plain data records with no behaviour of their own, nested in the payloads of the message
 * classes. Numbers start at zero, while texts, lists and nested records start at null, so readers
 * must test those before use. A record has to be defined ahead of any record that holds it through
 * NRec, because std::optional needs a complete type.
 */
#pragma once
// Records of the session reports, broadcasts, rankings, raffles, friends and gift lists.
#include "net/protocol/ProtoTypes.h"

namespace ProjectApp::Protocol {

struct UserEvent {
    NString e;              // event name
    std::int32_t times = 0; // count
    PINVALE_JSON_FIELDS(e, times)
};

struct UserStatus {
    NString name;
    NString value;
    PINVALE_JSON_FIELDS(name, value)
};

struct BroadcastMsg {
    NString def;
    NString FR;
    NString BR;
    PINVALE_JSON_FIELDS(def, FR, BR)
};

// Ranking names.
struct Rank_V2_Const {
    // These are raw pointers: compare them as strings, since == between two const char* compares
    // addresses.
    static constexpr const char* credit = "credit";
    // The name that C2S_ranking_v2::InitData sends.
    static constexpr const char* max_score = "max_score";
    static constexpr const char* commission = "commission";
};

struct UserInfoData {
    std::int32_t score = 0;
    std::int32_t num = 0;
    NString name;
    std::int32_t change_num = 0;
    NString icon;
    std::int32_t sub_score = 0;
    PINVALE_JSON_FIELDS(score, num, name, change_num, icon, sub_score)
};

struct CurSeason {
    // A text here, whereas `num` in UserInfoData is an integer.
    NString num;
    NList<UserInfoData> ranking;
    // Held apart from `ranking` and nullable on its own; PreSeason has no counterpart.
    NRec<UserInfoData> personal_ranking;
    PINVALE_JSON_FIELDS(num, ranking, personal_ranking)
};

struct PreSeason {
    NString num;
    NList<UserInfoData> ranking;
    PINVALE_JSON_FIELDS(num, ranking)
};

struct HistoryInfo {
    std::int32_t NO = 0;
    NString name;
    NString icon;
    NString country;
    // 32 bits wide, unlike the 64-bit reveal_time of the raffle extra info.
    std::int32_t revealed_time = 0;
    std::int32_t ticket = 0;
    std::int32_t price = 0;
    PINVALE_JSON_FIELDS(NO, name, icon, country, revealed_time, ticket, price)
};

struct Probability {
    // Nothing here checks the range of the three values or what they add up to.
    float reward1 = 0;
    float reward2 = 0;
    float reward3 = 0;
    PINVALE_JSON_FIELDS(reward1, reward2, reward3)
};

struct FriendInfo {
    NString uid;
    std::int32_t valid_online_time = 0;
    NString icon;
    NString nick;
    PINVALE_JSON_FIELDS(uid, valid_online_time, icon, nick)
};

struct Gifts {
    std::int32_t id = 0;
    NString currency;
    NString type;
    std::int32_t credit = 0;
    double amount = 0;
    std::int32_t expire = 0;
    PINVALE_JSON_FIELDS(id, currency, type, credit, amount, expire)
};

struct DiamondTypeCardData {
    NString provider;
    NList<Gifts> gifts;
    PINVALE_JSON_FIELDS(provider, gifts)
};

} // namespace ProjectApp::Protocol
