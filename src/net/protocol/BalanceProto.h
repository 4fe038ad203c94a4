/*
 * Carries balance updates, conversions, redemptions and their answers as pairs of payload struct
 * and message class. A client message is built, its `data` filled and Send() called; the answer of
 * the matching S2C class brings a new balance, a list, a status or no fields at all. The
 * constructors set `type`, and a few also create the payload, some with a coin type already
 * chosen. Where that is done, change the existing `data` instead of calling emplace() again,
 * because a second emplace() throws the preset away.
 */
#pragma once
// Balance changes, redemptions and their history, gift lists and the PayPal trial.
#include "net/protocol/AccountRecords.h"
#include "net/protocol/C2SJsonProto.h"
#include "net/protocol/S2CJsonProto.h"
#include "net/protocol/SocialRecords.h"
#include "net/protocol/WSNetMsg.h"

namespace ProjectApp::Protocol {

struct C2S_update_usd_data {
    // A float, while the answer's `usd` is a double. Take the new balance from S2C_update_usd
    // instead of adding this to a local double, or rounding differences build up.
    float change = 0;
    NString from;
    // Elements are raw Json, so one list can mix numbers and text, for instance an index next to a
    // key name; the same goes for the two limit lists below.
    NList<Json> conf_pos;
    NList<Json> day_limit_conf_pos;
    NList<Json> total_limit_conf_pos;
    PINVALE_JSON_FIELDS(change, from, conf_pos, day_limit_conf_pos, total_limit_conf_pos)
};

class C2S_update_usd : public C2SJsonProto<C2S_update_usd_data> {
public:
    C2S_update_usd() { type = WSNetMsg::C2S_update_usd; }
};

struct C2S_update_credit_data {
    // Signed, so one message type can express both a gain and a loss: 50 adds and -50 takes away.
    std::int32_t change = 0;
    NString from;
    NList<Json> conf_pos;
    PINVALE_JSON_FIELDS(change, from, conf_pos)
};

class C2S_update_credit : public C2SJsonProto<C2S_update_credit_data> {
public:
    C2S_update_credit() { type = WSNetMsg::C2S_update_credit; }
};

struct C2S_gift_list_data {
    NString country;
    PINVALE_JSON_FIELDS(country)
};

class C2S_gift_list : public C2SJsonProto<C2S_gift_list_data> {
public:
    C2S_gift_list() { type = WSNetMsg::C2S_gift_list; }
};

struct C2S_credit2USD_data {
    std::int32_t credit = 0;
    PINVALE_JSON_FIELDS(credit)
};

class C2S_credit2USD : public C2SJsonProto<C2S_credit2USD_data> {
public:
    C2S_credit2USD() { type = WSNetMsg::C2S_credit2USD; }
};

struct C2S_redeem_data {
    // A number, whereas GiftRecordData::id is text, so the two cannot be compared without a
    // conversion.
    std::int32_t id = 0;
    NString redeem_email;
    NString mobile;
    PINVALE_JSON_FIELDS(id, redeem_email, mobile)
};

class C2S_redeem : public C2SJsonProto<C2S_redeem_data> {
public:
    C2S_redeem() { type = WSNetMsg::C2S_redeem; }
};

struct C2S_redeem_cash_data {
    double amount = 0;
    NString redeem_email;
    NString mobile;
    // A flag here, not a sum as `USD` is in Basic or S2C_credit2USD_data; the sum to redeem is in
    // `amount`.
    bool USD = false;
    NString country;
    // Also a flag, although S2C_info_data has a whole record under the same name.
    bool paypal_trial = false;
    PINVALE_JSON_FIELDS(amount, redeem_email, mobile, USD, country, paypal_trial)
};

class C2S_redeem_cash : public C2SJsonProto<C2S_redeem_cash_data> {
public:
    C2S_redeem_cash() { type = WSNetMsg::C2S_redeem_cash; }
};

struct C2S_paypaltrial_reduce_time_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_paypaltrial_reduce_time : public C2SJsonProto<C2S_paypaltrial_reduce_time_data> {
public:
    C2S_paypaltrial_reduce_time() {
        type = WSNetMsg::C2S_paypaltrial_reduce_time;
        // Gives `data` a value even though the payload has no fields; the field-less requests in
        // AccountProto.h leave it as it was initialised.
        data.emplace();
    }
};

struct C2S_update_spec_coin_data {
    NString type;
    float change = 0;
    NString from;
    NString detail;
    NList<Json> conf_pos;
    PINVALE_JSON_FIELDS(type, change, from, detail, conf_pos)
};

class C2S_update_spec_coin : public C2SJsonProto<C2S_update_spec_coin_data> {
public:
    C2S_update_spec_coin() {
        type = WSNetMsg::C2S_update_spec_coin;
        // Presets the coin type, so a caller fills in only `change`, `from` and the rest through
        // the existing payload. Calling data.emplace() again would leave `type` unset.
        data.emplace().type = std::string("PP");
    }
};

struct C2S_redeem_spec_coin_data {
    float amount = 0;
    NString redeem_email;
    NString mobile;
    NString type;
    NString country;
    PINVALE_JSON_FIELDS(amount, redeem_email, mobile, type, country)
};

class C2S_redeem_spec_coin : public C2SJsonProto<C2S_redeem_spec_coin_data> {
public:
    C2S_redeem_spec_coin() {
        type = WSNetMsg::C2S_redeem_spec_coin;
        // Creates the payload without a coin type, unlike C2S_update_spec_coin, so `type` has to
        // be assigned along with `amount`.
        data.emplace();
    }
};

struct C2S_redeem_history_data {
    NString type;
    PINVALE_JSON_FIELDS(type)
};

class C2S_redeem_history : public C2SJsonProto<C2S_redeem_history_data> {
public:
    C2S_redeem_history() {
        type = WSNetMsg::C2S_redeem_history;
        // Asks for the "PP" history unless the caller overwrites `type`; the answer carries a
        // `type` too, which tells which history its `records` belong to.
        data.emplace().type = std::string("PP");
    }
};

struct S2C_update_usd_data {
    // Lower case here but upper case in S2C_credit2USD_data; JSON keys are case-sensitive, so the
    // two spellings must not be unified on one side only.
    double usd = 0;
    PINVALE_JSON_FIELDS(usd)
};

class S2C_update_usd : public S2CJsonProto<S2C_update_usd_data> {
public:
    S2C_update_usd() { type = WSNetMsg::S2C_update_usd; }
};

struct S2C_update_credit_data {
    std::int32_t credit = 0;
    PINVALE_JSON_FIELDS(credit)
};

class S2C_update_credit : public S2CJsonProto<S2C_update_credit_data> {
public:
    S2C_update_credit() { type = WSNetMsg::S2C_update_credit; }
};

struct S2C_gift_list_data {
    NList<DiamondTypeCardData> gift_list;
    PINVALE_JSON_FIELDS(gift_list)
};

class S2C_gift_list : public S2CJsonProto<S2C_gift_list_data> {
public:
    S2C_gift_list() { type = WSNetMsg::S2C_gift_list; }
};

struct S2C_credit2USD_data {
    double USD = 0;
    PINVALE_JSON_FIELDS(USD)
};

class S2C_credit2USD : public S2CJsonProto<S2C_credit2USD_data> {
public:
    S2C_credit2USD() { type = WSNetMsg::S2C_credit2USD; }
};

// Has no fields, so the outcome is read from the message's `err`: empty means success. The cash
// and spec-coin redemptions answer the same way.
struct S2C_redeem_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_redeem : public S2CJsonProto<S2C_redeem_data> {
public:
    S2C_redeem() { type = WSNetMsg::S2C_redeem; }
};

struct S2C_redeem_cash_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_redeem_cash : public S2CJsonProto<S2C_redeem_cash_data> {
public:
    S2C_redeem_cash() { type = WSNetMsg::S2C_redeem_cash; }
};

struct S2C_paypaltrial_reduce_time_data {
    // Starts at 0, and the constructor below creates the payload at once, so a 0 can be seen
    // before an answer has been read.
    std::int32_t status = 0;
    PINVALE_JSON_FIELDS(status)
};

class S2C_paypaltrial_reduce_time : public S2CJsonProto<S2C_paypaltrial_reduce_time_data> {
public:
    S2C_paypaltrial_reduce_time() {
        type = WSNetMsg::S2C_paypaltrial_reduce_time;
        data.emplace();
    }
};

struct S2C_update_spec_coin_data {
    NString type;
    float change = 0;
    // The balance, as opposed to `change` just above, which is the step; show this one and do not
    // add the step to it again.
    float spec_coin = 0;
    bool switch_open = false;
    PINVALE_JSON_FIELDS(type, change, spec_coin, switch_open)
};

class S2C_update_spec_coin : public S2CJsonProto<S2C_update_spec_coin_data> {
public:
    S2C_update_spec_coin() { type = WSNetMsg::S2C_update_spec_coin; }
};

struct S2C_redeem_spec_coin_data {
    PINVALE_JSON_NO_FIELDS
};

class S2C_redeem_spec_coin : public S2CJsonProto<S2C_redeem_spec_coin_data> {
public:
    S2C_redeem_spec_coin() { type = WSNetMsg::S2C_redeem_spec_coin; }
};

struct S2C_redeem_history_data {
    NString type;
    NList<SpecCoinRecordData> records;
    PINVALE_JSON_FIELDS(type, records)
};

class S2C_redeem_history : public S2CJsonProto<S2C_redeem_history_data> {
public:
    S2C_redeem_history() {
        type = WSNetMsg::S2C_redeem_history;
        // Lets readers reach `data` without a null test on a fresh message; `records` inside it
        // can still be null.
        data.emplace();
    }
};

} // namespace ProjectApp::Protocol
