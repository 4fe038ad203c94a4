#pragma once
// Root of every message: the protocol name travels in `type`.
#include "net/protocol/JsonFields.h"

#include <string>

namespace ProjectApp::Protocol {

class BaseJsonProto {
public:
    std::string type;

    virtual ~BaseJsonProto() = default;

    // The whole message as its JSON object, and back.
    virtual void WriteJson(Json& j) const;
    virtual void ReadJson(const JsonIn& j);
    // Compact JSON text of the whole message, and reading one; unreadable text throws
    // ProtoReadException.
    std::string ToJson() const;
    void FromJson(std::string_view text);

protected:
    BaseJsonProto() = default;
    BaseJsonProto(const BaseJsonProto&) = default;
    BaseJsonProto& operator=(const BaseJsonProto&) = default;
};

} // namespace ProjectApp::Protocol
