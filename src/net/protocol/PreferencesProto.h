/*
 * Offers two ways of moving preferences: C2S_preferences and S2C_preferences carry a loose map
 * from key to JSON value, while the get_preference pair asks by uid and answers with the typed
 * Preferences record.
 */
#pragma once
// Player preferences: the batched changes and the stored record.
#include "net/protocol/C2SJsonProto.h"
#include "net/protocol/LoginRecords.h"
#include "net/protocol/S2CJsonProto.h"
#include "net/protocol/WSNetMsg.h"

namespace ProjectApp::Protocol {

// A map lets a message hold just some of the keys, where a record would write every listed field.
class C2S_preferences : public C2SJsonProto<std::map<std::string, Json>> {
public:
    C2S_preferences() { type = WSNetMsg::C2S_preferences; }
};

struct C2S_get_preference_data {
    NString uid;
    PINVALE_JSON_FIELDS(uid)
};

class C2S_get_preference : public C2SJsonProto<C2S_get_preference_data> {
public:
    C2S_get_preference() { type = WSNetMsg::C2S_get_preference; }
};

struct S2C_get_preference_data {
    NRec<Preferences> preferences;
    PINVALE_JSON_FIELDS(preferences)
};

class S2C_get_preference : public S2CJsonProto<S2C_get_preference_data> {
public:
    S2C_get_preference() { type = WSNetMsg::S2C_get_preference; }
};

class S2C_preferences : public S2CJsonProto<std::map<std::string, Json>> {
public:
    S2C_preferences() { type = WSNetMsg::S2C_preferences; }
};

} // namespace ProjectApp::Protocol
