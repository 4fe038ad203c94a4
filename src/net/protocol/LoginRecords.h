/*
 * Holds the records nested in the login messages, together with Preferences, which the preference
 * messages use as well. Member names double as JSON keys, so renaming a member changes the
 * protocol. The initialisers matter when reading, because a key that is left out keeps them.
 */
#pragma once
// Records of the login request and answer, and the server-kept player preferences.
#include "net/protocol/ProtoTypes.h"

namespace ProjectApp::Protocol {

// Device facts sent with the login request.
struct Info {
    NString pg;
    NString ver;
    // Plain numbers have no null form: left unfilled, this is written as 0, while an unfilled
    // NString is written as null.
    std::int32_t ver_code = 0;
    std::int32_t sdk_int = 0;
    NString lang;
    NString dev_fac;
    NString dev_model;
    NString network;
    NString resolution;
    NString channel;
    std::int32_t root = 0;
    NString imsi;
    std::int32_t tz = 0;
    NString os_ver;
    PINVALE_JSON_FIELDS(pg, ver, ver_code, sdk_int, lang, dev_fac, dev_model, network, resolution, channel,
                        root, imsi, tz, os_ver)
};

// The identity of the device and account.
struct CryptInfo {
    NString aid;
    NString rc;
    NString idfa;
    NString umid;
    NString hash;
    NString uid;
    bool crack_conf = false;
    PINVALE_JSON_FIELDS(aid, rc, idfa, umid, hash, uid, crack_conf)
};

struct GameSettingsReqInfo {
    NString hash;
    // A flag here but text in GameSettingsInfo, so the two records are not interchangeable: the
    // reader refuses a string where it expects a flag.
    bool zip = false;
    PINVALE_JSON_FIELDS(hash, zip)
};

struct GameSettingsInfo {
    NString hash;
    NString zip; // Base64 of the zlib-compressed settings text
    std::int32_t cur_ver = 0;
    std::int32_t latest_ver = 0;
    PINVALE_JSON_FIELDS(hash, zip, cur_ver, latest_ver)
};

struct Update {
    bool must = false;
    NString ver;
    NString pg;
    NString log;
    NString url;
    NString md5;
    PINVALE_JSON_FIELDS(must, ver, pg, log, url, md5)
};

struct TaskReward {
    std::int32_t c = 0;
    std::int32_t get = 0;
    PINVALE_JSON_FIELDS(c, get)
};

// The player's server-side preferences; the defaults are a new player's.
struct Preferences {
    bool configFlag = true;
    std::int64_t lastQuitTimeStamp = 0;
    NString gpCardTableName;
    std::int32_t gpCardTodayGetTimes = 0;
    std::int32_t gpCardCurrentLevel = 0;
    // Single-precision members are written in shortest decimal form, and reading refuses a number
    // too large for a float.
    float gpCardCurrentReward = 0;
    std::int32_t gpCardTotalGetTimes = 0;
    float gpCardFinal = 0;
    std::int32_t usePropTimes = 0;
    std::int32_t todayUsePropTimes = 0;
    std::int32_t videoTimes = 0;
    // Starts as an empty list, so an untouched record writes [] here and not null.
    NList<std::int32_t> redeemCardIds = std::vector<std::int32_t>{};
    std::int32_t paypalRange = 0;
    double max_score = 0;
    std::int32_t exp = 0;
    std::int32_t level = 1;
    std::int32_t level_progress = 0;
    std::int32_t acc_credit = 0;
    double coin = 500;
    double acc_coin = 0;
    // The text members _coin and _acc_coin have defaults of their own, and this record does not
    // keep them in step with coin and acc_coin.
    NString _coin = std::string("0");
    NString _acc_coin = std::string("0");
    NString date = std::string();
    std::int32_t lastLoginDays = 0;
    std::int32_t offline_timestamp = 0;
    // Reading a map that is present clears the old content first, so it replaces the entries and
    // does not merge with them.
    NMap<std::int32_t> life = std::map<std::string, std::int32_t>{};
    NMap<std::int32_t> daily = std::map<std::string, std::int32_t>{};
    // Two levels of string keys lead to a TaskReward, as in {"a": {"b": {"c": 1, "get": 0}}}. The
    // outer map can itself be null; a null inner map reads as an empty one.
    NMap<std::map<std::string, TaskReward>> claim_achievements =
        std::map<std::string, std::map<std::string, TaskReward>>{};
    NMap<std::map<std::string, TaskReward>> claim_dailytasks =
        std::map<std::string, std::map<std::string, TaskReward>>{};
    NList<std::string> hacker_pgs = std::vector<std::string>{};
    std::int64_t data_ver = 0;
    PINVALE_JSON_FIELDS(configFlag, lastQuitTimeStamp, gpCardTableName, gpCardTodayGetTimes,
                        gpCardCurrentLevel, gpCardCurrentReward, gpCardTotalGetTimes, gpCardFinal,
                        usePropTimes, todayUsePropTimes, videoTimes, redeemCardIds, paypalRange, max_score,
                        exp, level, level_progress, acc_credit, coin, acc_coin, _coin, _acc_coin, date,
                        lastLoginDays, offline_timestamp, life, daily, claim_achievements, claim_dailytasks,
                        hacker_pgs, data_ver)
};

} // namespace ProjectApp::Protocol
