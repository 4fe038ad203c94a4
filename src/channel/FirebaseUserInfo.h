#pragma once
// The result of an external-account login, as the native side reports it in JSON.
#include "net/protocol/JsonFields.h"
#include "net/protocol/ProtoTypes.h"

namespace ProjectApp {

struct FirebaseUserInfo {
    bool isSuccess = false;
    Protocol::NString type;
    Protocol::NString id;
    Protocol::NString nick;
    Protocol::NString icon;
    Protocol::NString sex;
    Protocol::NString mobile;
    Protocol::NString email;
    Protocol::NString firebase_token;
    PINVALE_JSON_FIELDS(isSuccess, type, id, nick, icon, sex, mobile, email, firebase_token)
};

} // namespace ProjectApp
