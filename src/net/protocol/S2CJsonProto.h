/*
 * Adds a typed `data` member to the server message base; writing and reading both let the base
 * class handle its own members first and then treat the payload.
 */
#pragma once
#include "net/protocol/BaseS2CJsonProto.h"
#include "net/protocol/C2SJsonProto.h"

namespace ProjectApp::Protocol {

template <class T> class S2CJsonProto : public BaseS2CJsonProto {
public:
    using Payload = T;
    PayloadOf<T> data{};

    void WriteJson(Json& j) const override {
        BaseS2CJsonProto::WriteJson(j);
        WriteMember(j, "data", data);
    }
    void ReadJson(const JsonIn& j) override {
        BaseS2CJsonProto::ReadJson(j);
        ReadMember(j, "data", data);
    }
};

} // namespace ProjectApp::Protocol
