/*
 * Handles the part common to all messages, `type`, and the conversion to and from text. WriteJson
 * replaces `j` with a new object, so overrides must call it before adding keys.
 */
#include "net/protocol/BaseJsonProto.h"

#include "net/protocol/SerializeUtil.h"

namespace ProjectApp::Protocol {

void BaseJsonProto::WriteJson(Json& j) const {
    j = Json::object();
    j["type"] = type;
}

void BaseJsonProto::ReadJson(const JsonIn& j) {
    JsonDetail::RequireObject(j);
    std::optional<std::string> name;
    ReadMember(j, "type", name);
    type = name.value_or(std::string{});
}

void BaseJsonProto::FromJson(std::string_view text) {
    // The lambda captures nothing, so the message travels as a void pointer; the virtual ReadJson
    // then fills the derived fields too.
    JsonDetail::WithDocument(
        text, [](const JsonIn& root, void* self) { static_cast<BaseJsonProto*>(self)->ReadJson(root); },
        this);
}

std::string BaseJsonProto::ToJson() const {
    Json j;
    WriteJson(j);
    return SerializeUtil::Serialize(j);
}

} // namespace ProjectApp::Protocol
