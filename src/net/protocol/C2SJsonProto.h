/*
 * Adds a typed `data` payload to a client message; the base part is written first because it
 * resets the object, which would wipe `data`.
 */
#pragma once
#include "net/protocol/BaseC2SJsonProto.h"
#include "net/protocol/ProtoTypes.h"

namespace ProjectApp::Protocol {

template <class T> class C2SJsonProto : public BaseC2SJsonProto {
public:
    using Payload = T;
    PayloadOf<T> data{};

    void WriteJson(Json& j) const override {
        BaseC2SJsonProto::WriteJson(j);
        WriteMember(j, "data", data);
    }
    void ReadJson(const JsonIn& j) override {
        BaseC2SJsonProto::ReadJson(j);
        ReadMember(j, "data", data);
    }
};

} // namespace ProjectApp::Protocol
