/*
 * Pairs client requests about the account with the server's answers, each as a payload struct plus
 * a message class. Every message constructor here sets `type` from the WSNetMsg constant of the
 * same name and none of them fills `data`, so code that sends fields must create the payload
 * first, as C2S_set_personal::SetData does, and then call Send(). The payload structs name their
 * members in PINVALE_JSON_FIELDS, so a new member has to be added to that list too. C2S_info names
 * the account sections wanted, and S2C_info brings sections back in an S2C_info_data record.
 */
#pragma once
// Account information, personal data, invitations, check-in, friends and phone verification.
#include "net/protocol/AccountRecords.h"
#include "net/protocol/C2SJsonProto.h"
#include "net/protocol/S2CJsonProto.h"
#include "net/protocol/SocialRecords.h"
#include "net/protocol/WSNetMsg.h"

namespace ProjectApp::Protocol {

struct C2S_set_personal_data {
    NString nick;
    NString icon;
    NString sex;
    NString mobile;
    NString email;
    NString firebase_token;
    PINVALE_JSON_FIELDS(nick, icon, sex, mobile, email, firebase_token)
};

class C2S_set_personal : public C2SJsonProto<C2S_set_personal_data> {
public:
    C2S_set_personal() { type = WSNetMsg::C2S_set_personal; }

    // Copies the personal fields that the server stores into a new payload.
    void SetData(const Personal& personal) {
        // emplace() discards any earlier payload, so a second call starts from a blank record and
        // cannot mix old and new values. `invited`, `redeem_cnt` and `redeem_email` of Personal
        // have no counterpart in the payload and are left out.
        auto& d = data.emplace();
        d.nick = personal.nick;
        d.sex = personal.sex;
        d.icon = personal.icon;
        d.mobile = personal.mobile;
        d.email = personal.email;
        d.firebase_token = personal.firebase_token;
    }
};

struct C2S_invited_data {
    NString code;
    PINVALE_JSON_FIELDS(code)
};

class C2S_invited : public C2SJsonProto<C2S_invited_data> {
public:
    C2S_invited() { type = WSNetMsg::C2S_invited; }
};

struct C2S_info_data {
    // Starts as an empty list instead of null, so section names can be appended as soon as the
    // payload exists.
    NList<std::string> fields = std::vector<std::string>{};
    PINVALE_JSON_FIELDS(fields)
};

class C2S_info : public C2SJsonProto<C2S_info_data> {
public:
    C2S_info() { type = WSNetMsg::C2S_info; }

    // Account-info section names, as `fields` and the login's `extra_fields` carry them.
    static constexpr const char* field_basic = "basic";
    static constexpr const char* field_credits = "credits";
    // `msgs` and `share_tasks` have no member of that name in S2C_info_data; the other names in
    // this group match one exactly.
    static constexpr const char* field_msgs = "msgs";
    static constexpr const char* field_gifts = "gifts";
    static constexpr const char* field_personal = "personal";
    static constexpr const char* field_invite = "invite";
    static constexpr const char* field_share_tasks = "share_tasks";
    static constexpr const char* field_invite_wakeup = "invite_wakeup";
    static constexpr const char* field_redeem_cashes = "redeem_cashes";
    // The mixed case is part of the name: JSON keys are case-sensitive, so it must equal the
    // S2C_info_data member letter for letter.
    static constexpr const char* field_SPEC_COINs = "SPEC_COINs";
    static constexpr const char* field_SPEC_COIN_records = "SPEC_COIN_records";
};

struct C2S_invite_wakeup_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_invite_wakeup : public C2SJsonProto<C2S_invite_wakeup_data> {
public:
    C2S_invite_wakeup() { type = WSNetMsg::C2S_invite_wakeup; }
};

struct C2S_invite_wakeup_collect_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_invite_wakeup_collect : public C2SJsonProto<C2S_invite_wakeup_collect_data> {
public:
    C2S_invite_wakeup_collect() { type = WSNetMsg::C2S_invite_wakeup_collect; }
};

struct C2S_daily_check_in_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_daily_check_in : public C2SJsonProto<C2S_daily_check_in_data> {
public:
    C2S_daily_check_in() { type = WSNetMsg::C2S_daily_check_in; }
};

struct C2S_friends_info_data {
    // No starting list is given here, unlike `fields` in C2S_info_data, so assign a whole vector
    // before sending.
    NList<std::string> uids;
    PINVALE_JSON_FIELDS(uids)
};

class C2S_friends_info : public C2SJsonProto<C2S_friends_info_data> {
public:
    C2S_friends_info() { type = WSNetMsg::C2S_friends_info; }
};

struct C2S_get_verify_code_data {
    NString phone_number;
    PINVALE_JSON_FIELDS(phone_number)
};

class C2S_get_verify_code : public C2SJsonProto<C2S_get_verify_code_data> {
public:
    C2S_get_verify_code() { type = WSNetMsg::C2S_get_verify_code; }
};

struct C2S_verify_code_data {
    // Repeated from C2S_get_verify_code_data, so that this payload says by itself which phone the
    // code belongs to.
    NString phone_number;
    NString code;
    PINVALE_JSON_FIELDS(phone_number, code)
};

class C2S_verify_code : public C2SJsonProto<C2S_verify_code_data> {
public:
    C2S_verify_code() { type = WSNetMsg::C2S_verify_code; }
};

// The payload is plain Json instead of a struct, so `data` has no fixed shape and a reader must
// check for a key before using it.
class S2C_set_personal : public S2CJsonProto<Json> {
public:
    S2C_set_personal() { type = WSNetMsg::S2C_set_personal; }
};

struct S2C_invited_data {
    std::int32_t invited = 0;
    std::int32_t credit = 0;
    PINVALE_JSON_FIELDS(invited, credit)
};

class S2C_invited : public S2CJsonProto<S2C_invited_data> {
public:
    S2C_invited() { type = WSNetMsg::S2C_invited; }
};

class S2C_info : public S2CJsonProto<S2C_info_data> {
public:
    S2C_info() { type = WSNetMsg::S2C_info; }
};

struct S2C_invite_wakeup_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_invite_wakeup : public S2CJsonProto<S2C_invite_wakeup_data> {
public:
    S2C_invite_wakeup() { type = WSNetMsg::S2C_invite_wakeup; }
};

struct S2C_invite_wakeup_collect_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_invite_wakeup_collect : public S2CJsonProto<S2C_invite_wakeup_collect_data> {
public:
    S2C_invite_wakeup_collect() { type = WSNetMsg::S2C_invite_wakeup_collect; }
};

struct S2C_daily_check_in_data {
    std::int32_t credit = 0;
    // A record of its own beside the credit number, so it can be null; test it before reading
    // `day` or `next_time`.
    NRec<BasicDailyCheckIn> daily_check_in;
    PINVALE_JSON_FIELDS(credit, daily_check_in)
};

class S2C_daily_check_in : public S2CJsonProto<S2C_daily_check_in_data> {
public:
    S2C_daily_check_in() { type = WSNetMsg::S2C_daily_check_in; }
};

struct S2C_friends_info_data {
    NString status;
    // Nothing in this record ties a position here to a position in the requested `uids`, so do not
    // pair the two lists by index.
    NList<FriendInfo> result;
    PINVALE_JSON_FIELDS(status, result)
};

class S2C_friends_info : public S2CJsonProto<S2C_friends_info_data> {
public:
    S2C_friends_info() { type = WSNetMsg::S2C_friends_info; }
};

struct S2C_get_verify_code_data {
    // A default-built record already holds 0, so look at the message's `err` before giving a 0
    // here any meaning.
    std::int32_t status = 0;
    PINVALE_JSON_FIELDS(status)
};

class S2C_get_verify_code : public S2CJsonProto<S2C_get_verify_code_data> {
public:
    S2C_get_verify_code() { type = WSNetMsg::S2C_get_verify_code; }
};

struct S2C_verify_code_data {
    std::int32_t status = 0;
    PINVALE_JSON_FIELDS(status)
};

class S2C_verify_code : public S2CJsonProto<S2C_verify_code_data> {
public:
    S2C_verify_code() { type = WSNetMsg::S2C_verify_code; }
};

} // namespace ProjectApp::Protocol
