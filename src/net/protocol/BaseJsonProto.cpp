#include "net/protocol/BaseJsonProto.h"

#include "net/protocol/SerializeUtil.h"

namespace ProjectApp::Protocol {

void BaseJsonProto::WriteJson(Json& j) const {
    j = Json::object();
    j["type"] = type;
}

void BaseJsonProto::ReadJson(const Json& j) {
    if (!j.is_object()) throw ProtoReadException("a message must be a JSON object");
    std::optional<std::string> name;
    ReadMember(j, "type", name);
    type = name.value_or(std::string{});
}

std::string BaseJsonProto::ToJson() const {
    Json j;
    WriteJson(j);
    return SerializeUtil::Serialize(j);
}

} // namespace ProjectApp::Protocol
