/*
 * Payload creation differs between these messages, and callers depend on it. The push, clear push,
 * user event and user status requests create `data` in their constructors, so their fields can be
 * set at once; the other requests start with a null payload that needs data.emplace() first.
 * Replies start without a payload and get one by reading, except S2C_push, whose `data` is a bare
 * JSON tree.
 */
#pragma once
// Reports and counters: install referrer, ad events, pushes, user events and status, broadcasts.
#include "net/protocol/C2SJsonProto.h"
#include "net/protocol/S2CJsonProto.h"
#include "net/protocol/SocialRecords.h"
#include "net/protocol/WSNetMsg.h"

namespace ProjectApp::Protocol {

struct C2S_adwords_data {
    NString referrer;
    PINVALE_JSON_FIELDS(referrer)
};

class C2S_adwords : public C2SJsonProto<C2S_adwords_data> {
public:
    C2S_adwords() { type = WSNetMsg::C2S_adwords; }
};

struct C2S_ad_event_data {
    NString sdk;
    // Separate from the message's own `type`, which holds the protocol name; this one lies inside
    // the payload.
    NString type;
    NString id;
    NString name;
    NString event;
    PINVALE_JSON_FIELDS(sdk, type, id, name, event)
};

class C2S_ad_event : public C2SJsonProto<C2S_ad_event_data> {
public:
    C2S_ad_event() { type = WSNetMsg::C2S_ad_event; }
};

struct C2S_push_data {
    NString type;
    NString content;
    NString title;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t interval = 0;
    PINVALE_JSON_FIELDS(type, content, title, start, end, interval)
};

class C2S_push : public C2SJsonProto<C2S_push_data> {
public:
    C2S_push() {
        type = WSNetMsg::C2S_push;
        // Creates the payload with null texts and zero numbers, so that data->title and the like
        // may be assigned directly.
        data.emplace();
    }
};

struct C2S_broadcast_data {
    NRec<BroadcastMsg> msg;
    PINVALE_JSON_FIELDS(msg)
};

class C2S_broadcast : public C2SJsonProto<C2S_broadcast_data> {
public:
    C2S_broadcast() { type = WSNetMsg::C2S_broadcast; }
};

struct C2S_clear_push_data {
    // Starts as an empty list rather than null, so names can be appended to *types without an
    // emplace, and a request with none added carries an empty list.
    NList<std::string> types = std::vector<std::string>{};
    PINVALE_JSON_FIELDS(types)
};

class C2S_clear_push : public C2SJsonProto<C2S_clear_push_data> {
public:
    C2S_clear_push() {
        type = WSNetMsg::C2S_clear_push;
        data.emplace();
    }
};

struct C2S_add_counter_data {
    NString name;
    // Starts at 1, so a caller who sets only the name and type sends a count of one; the cnt of
    // the counter reply starts at 0.
    std::int32_t cnt = 1;
    NString type;
    PINVALE_JSON_FIELDS(name, cnt, type)
};

class C2S_add_counter : public C2SJsonProto<C2S_add_counter_data> {
public:
    C2S_add_counter() { type = WSNetMsg::C2S_add_counter; }
};

struct C2S_get_counter_data {
    NString name;
    NString type;
    PINVALE_JSON_FIELDS(name, type)
};

class C2S_get_counter : public C2SJsonProto<C2S_get_counter_data> {
public:
    C2S_get_counter() { type = WSNetMsg::C2S_get_counter; }
};

struct C2S_user_event_data {
    std::int32_t session_time = 0;
    // Still null after the message constructor has created the payload: emplace the list before
    // appending to it. The same holds for `status` in C2S_user_status_data.
    NList<UserEvent> events;
    PINVALE_JSON_FIELDS(session_time, events)
};

class C2S_user_event : public C2SJsonProto<C2S_user_event_data> {
public:
    C2S_user_event() {
        type = WSNetMsg::C2S_user_event;
        data.emplace();
    }
};

struct C2S_user_status_data {
    NList<UserStatus> status;
    PINVALE_JSON_FIELDS(status)
};

class C2S_user_status : public C2SJsonProto<C2S_user_status_data> {
public:
    C2S_user_status() {
        type = WSNetMsg::C2S_user_status;
        data.emplace();
    }
};

// With Json as the payload type, PayloadOf gives the tree itself instead of an optional, so there
// is no has_value() to test; look at the tree's own kind instead.
class S2C_push : public S2CJsonProto<Json> {
public:
    S2C_push() { type = WSNetMsg::S2C_push; }
};

struct S2C_broadcast_data {
    std::int32_t pri = 0;
    NRec<BroadcastMsg> msg;
    NString pg;
    PINVALE_JSON_FIELDS(pri, msg, pg)
};

class S2C_broadcast : public S2CJsonProto<S2C_broadcast_data> {
public:
    S2C_broadcast() { type = WSNetMsg::S2C_broadcast; }
};

// The reply repeats the counter's name but not the `type` sent in the request.
struct S2C_get_counter_data {
    NString name;
    std::int32_t cnt = 0;
    PINVALE_JSON_FIELDS(name, cnt)
};

class S2C_get_counter : public S2CJsonProto<S2C_get_counter_data> {
public:
    S2C_get_counter() { type = WSNetMsg::S2C_get_counter; }
};

} // namespace ProjectApp::Protocol
