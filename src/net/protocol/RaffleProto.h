/*
 * Each message pairs a payload record with a class whose constructor stamps the WSNetMsg name into
 * `type`, the name by which a receiver picks the class to read with. None of these constructors
 * creates the payload, so a sender has to fill `data` first, by InitData where there is one or by
 * data.emplace(). On the receiving side `data` may still be null after reading and is to be tested
 * before use. The field macro sees only the names passed to it, so a new member must be added both
 * as a declaration and in the macro.
 */
#pragma once
// Rankings and raffles.
#include "net/protocol/C2SJsonProto.h"
#include "net/protocol/S2CJsonProto.h"
#include "net/protocol/SocialRecords.h"
#include "net/protocol/WSNetMsg.h"

namespace ProjectApp::Protocol {

// The C2S record is created in InitData; until then the message has no payload at all, which is
// different from a payload whose name is null.
struct C2S_ranking_v2_data {
    NString name;
    bool personal_only = false;
    PINVALE_JSON_FIELDS(name, personal_only)
};

class C2S_ranking_v2 : public C2SJsonProto<C2S_ranking_v2_data> {
public:
    // `type` is inherited, and a constructor's initializer list cannot name a base class member,
    // hence the assignment in the body.
    C2S_ranking_v2() { type = WSNetMsg::C2S_ranking_v2; }

    // Asks for the max_score ranking; the other names in Rank_V2_Const are not reachable through
    // this method. emplace() discards an earlier payload, so a second call starts from fresh
    // defaults instead of merging with the first.
    void InitData(bool onlyPerson) {
        auto& d = data.emplace();
        d.name = std::string(Rank_V2_Const::max_score);
        d.personal_only = onlyPerson;
    }
};

struct C2S_common_raffle_history_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_common_raffle_history : public C2SJsonProto<C2S_common_raffle_history_data> {
public:
    C2S_common_raffle_history() { type = WSNetMsg::C2S_common_raffle_history; }
};

struct C2S_common_raffle_pool_buy_ticket_data {
    // Holds 0 in a fresh payload, so a caller who creates `data` without setting this sends price
    // type 0.
    std::int32_t price_type = 0;
    PINVALE_JSON_FIELDS(price_type)
};

class C2S_common_raffle_pool_buy_ticket : public C2SJsonProto<C2S_common_raffle_pool_buy_ticket_data> {
public:
    C2S_common_raffle_pool_buy_ticket() { type = WSNetMsg::C2S_common_raffle_pool_buy_ticket; }
};

struct C2S_common_raffle_pool_free_ticket_data {
    bool ad = false;
    PINVALE_JSON_FIELDS(ad)
};

class C2S_common_raffle_pool_free_ticket : public C2SJsonProto<C2S_common_raffle_pool_free_ticket_data> {
public:
    C2S_common_raffle_pool_free_ticket() { type = WSNetMsg::C2S_common_raffle_pool_free_ticket; }
};

struct C2S_get_common_raffle_reward_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_get_common_raffle_reward : public C2SJsonProto<C2S_get_common_raffle_reward_data> {
public:
    C2S_get_common_raffle_reward() { type = WSNetMsg::C2S_get_common_raffle_reward; }
};

struct C2S_common_raffle_extra_info_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_common_raffle_extra_info : public C2SJsonProto<C2S_common_raffle_extra_info_data> {
public:
    C2S_common_raffle_extra_info() { type = WSNetMsg::C2S_common_raffle_extra_info; }
};

// The two seasons are independently nullable: a reply can hold one without the other, so test each
// before dereferencing it.
struct S2C_ranking_v2_data {
    std::int32_t next_season_time = 0;
    NRec<CurSeason> cur_season;
    NRec<PreSeason> pre_season;
    PINVALE_JSON_FIELDS(next_season_time, cur_season, pre_season)
};

class S2C_ranking_v2 : public S2CJsonProto<S2C_ranking_v2_data> {
public:
    S2C_ranking_v2() { type = WSNetMsg::S2C_ranking_v2; }
};

struct S2C_common_raffle_history_data {
    // Null and an empty list are distinct states here; code that loops over the history must
    // handle both.
    NList<HistoryInfo> history;
    PINVALE_JSON_FIELDS(history)
};

class S2C_common_raffle_history : public S2CJsonProto<S2C_common_raffle_history_data> {
public:
    S2C_common_raffle_history() { type = WSNetMsg::S2C_common_raffle_history; }
};

// The reply has no payload fields. The ticket and cur_buy_cnt numbers are members of
// S2C_common_raffle_extra_info_data, not of this record.
struct S2C_common_raffle_pool_buy_ticket_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_common_raffle_pool_buy_ticket : public S2CJsonProto<S2C_common_raffle_pool_buy_ticket_data> {
public:
    S2C_common_raffle_pool_buy_ticket() { type = WSNetMsg::S2C_common_raffle_pool_buy_ticket; }
};

struct S2C_common_raffle_pool_free_ticket_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_common_raffle_pool_free_ticket : public S2CJsonProto<S2C_common_raffle_pool_free_ticket_data> {
public:
    S2C_common_raffle_pool_free_ticket() { type = WSNetMsg::S2C_common_raffle_pool_free_ticket; }
};

struct S2C_get_common_raffle_reward_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_get_common_raffle_reward : public S2CJsonProto<S2C_get_common_raffle_reward_data> {
public:
    S2C_get_common_raffle_reward() { type = WSNetMsg::S2C_get_common_raffle_reward; }
};

// Fields start at zero and `probability` at null, so a zero in a record that was never filled
// looks the same as a zero that was received.
struct S2C_common_raffle_extra_info_data {
    std::int32_t ticket = 0;
    std::int32_t rank = 0;
    double progress = 0;
    // A number rather than a bool, unlike `ad` in the free ticket request; keep the integer type
    // so that the JSON value stays a number.
    std::int32_t is_free = 0;
    // This and `now` are 64 bits wide while last_ad_buy_time has 32. Do arithmetic between them in
    // 64 bits, since storing the result in an int32 could narrow it.
    std::int64_t reveal_time = 0;
    std::int64_t now = 0;
    std::int32_t last_reward = 0;
    std::int32_t credit = 0;
    std::int32_t USDs = 0;
    std::int32_t reward_type = 0;
    NRec<Probability> probability;
    std::int32_t last_ad_buy_time = 0;
    std::int32_t ad_lefts = 0;
    std::int32_t cur_buy_cnt0 = 0;
    std::int32_t cur_buy_cnt1 = 0;
    std::int32_t cur_buy_cnt2 = 0;
    PINVALE_JSON_FIELDS(ticket, rank, progress, is_free, reveal_time, now, last_reward, credit, USDs,
                        reward_type, probability, last_ad_buy_time, ad_lefts, cur_buy_cnt0, cur_buy_cnt1,
                        cur_buy_cnt2)
};

class S2C_common_raffle_extra_info : public S2CJsonProto<S2C_common_raffle_extra_info_data> {
public:
    S2C_common_raffle_extra_info() { type = WSNetMsg::S2C_common_raffle_extra_info; }
};

} // namespace ProjectApp::Protocol
