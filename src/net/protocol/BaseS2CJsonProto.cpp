#include "net/protocol/BaseS2CJsonProto.h"

namespace ProjectApp::Protocol {

void BaseS2CJsonProto::WriteJson(Json& j) const {
    BaseJsonProto::WriteJson(j);
    // Success carries no error word at all.
    if (!err.empty()) j["err"] = err;
}

void BaseS2CJsonProto::ReadJson(const Json& j) {
    BaseJsonProto::ReadJson(j);
    std::optional<std::string> word;
    ReadMember(j, "err", word);
    err = word.value_or(std::string{});
}

} // namespace ProjectApp::Protocol
