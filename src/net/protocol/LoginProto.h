/*
 * Defines the bodies of the login and heartbeat messages and binds them to their wire names. A
 * message class gets its body type through the C2SJsonProto or S2CJsonProto template and sets type
 * in its constructor; the catalogue pairs that same WSNetMsg name with the class, so the two must
 * agree. Body fields appear both as members and in PINVALE_JSON_FIELDS, and a member left out of
 * the macro is neither written nor read.
 */
#pragma once
// Login, heartbeat and the server's catch-all answers.
#include "net/protocol/AccountRecords.h"
#include "net/protocol/C2SJsonProto.h"
#include "net/protocol/ConfRecords.h"
#include "net/protocol/LoginRecords.h"
#include "net/protocol/S2CJsonProto.h"
#include "net/protocol/WSNetMsg.h"

namespace ProjectApp::Protocol {

// pg and ver_code occur here and again inside info. They are separate members, so filling one does
// not fill the other.
struct C2S_reg_login_data {
    NString pg;
    std::int32_t ver_code = 0;
    NRec<Info> info;
    NRec<CryptInfo> crypt_info;
    NList<std::string> network_config;
    NString conf_hash;
    bool d = true;
    bool relogin = false;
    bool game_settings = false;
    NRec<GameSettingsReqInfo> game_settings_info;
    NList<std::string> extra_fields;
    PINVALE_JSON_FIELDS(pg, ver_code, info, crypt_info, network_config, conf_hash, d, relogin, game_settings,
                        game_settings_info, extra_fields)
};

class C2S_reg_login : public C2SJsonProto<C2S_reg_login_data> {
public:
    C2S_reg_login() { type = WSNetMsg::C2S_reg_login; }
};

struct C2S_heartbeat_data {
    PINVALE_JSON_NO_FIELDS
};

class C2S_heartbeat : public C2SJsonProto<C2S_heartbeat_data> {
public:
    C2S_heartbeat() { type = WSNetMsg::C2S_heartbeat; }
};

struct S2C_reg_login_data {
    double must_delay = 0;
    NString uid;
    std::int32_t login_cnt = 0;
    std::int32_t login_days = 0;
    // These two start as empty text instead of null, so an answer without the key reads as ""
    // while an explicit null still clears them.
    NString ip_country = std::string();
    NString country = std::string();
    NString rc;
    NString rating_ui;
    NRec<Update> update;
    NString ui;
    NString unlock_game;
    bool b = false;
    NString invite_code;
    // Has to fit a signed 32-bit integer; a larger number makes the read throw instead of being
    // cut down.
    std::int32_t now = 0;
    std::int32_t reg_time = 0;
    NRec<Basic> basic;
    NRec<Personal> personal;
    NRec<Preferences> preferences;
    double gifts_credit_exchange_rate = 0;
    double tz = 0;
    bool need_app_list = false;
    NRec<InviteWakeup> invite_wakeup;
    NString conf_hash;
    NRec<Conf> conf;
    NString game_settings_url;
    NRec<GameSettingsInfo> game_settings_info;
    NRec<S2C_info_data> extra_fields;
    PINVALE_JSON_FIELDS(must_delay, uid, login_cnt, login_days, ip_country, country, rc, rating_ui, update,
                        ui, unlock_game, b, invite_code, now, reg_time, basic, personal, preferences,
                        gifts_credit_exchange_rate, tz, need_app_list, invite_wakeup, conf_hash, conf,
                        game_settings_url, game_settings_info, extra_fields)
};

class S2C_reg_login : public S2CJsonProto<S2C_reg_login_data> {
public:
    S2C_reg_login() { type = WSNetMsg::S2C_reg_login; }
};

// The body is raw Json, so no record layout is imposed on what the server sends.
class S2C_unlogined : public S2CJsonProto<Json> {
public:
    S2C_unlogined() { type = WSNetMsg::S2C_unlogined; }
};

struct S2C_heartbeat_data {
    std::int32_t time = 0;
    PINVALE_JSON_FIELDS(time)
};

class S2C_heartbeat : public S2CJsonProto<S2C_heartbeat_data> {
public:
    S2C_heartbeat() { type = WSNetMsg::S2C_heartbeat; }
};

class S2C_except : public S2CJsonProto<Json> {
public:
    S2C_except() { type = WSNetMsg::S2C_except; }
};

} // namespace ProjectApp::Protocol
