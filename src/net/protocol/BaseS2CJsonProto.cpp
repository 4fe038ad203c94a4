/*
 * Adds the error word to the common message part and keeps the received text with a lazily parsed
 * tree. SetJson drops the old tree, or GetJsonTree would go on answering from the previous text.
 */
#include "net/protocol/BaseS2CJsonProto.h"

namespace ProjectApp::Protocol {

void BaseS2CJsonProto::WriteJson(Json& j) const {
    BaseJsonProto::WriteJson(j);
    // Success carries no error word at all.
    if (!err.empty()) j["err"] = err;
}

void BaseS2CJsonProto::ReadJson(const JsonIn& j) {
    BaseJsonProto::ReadJson(j);
    std::optional<std::string> word;
    ReadMember(j, "err", word);
    err = word.value_or(std::string{});
}

void BaseS2CJsonProto::SetJson(std::string json) {
    mJson = std::move(json);
    mJsonTree.reset();
}

const Json& BaseS2CJsonProto::GetJsonTree() const {
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    if (!mJsonTree) mJsonTree = mJson.empty() ? Json() : Json::parse(mJson, nullptr, false);
    return *mJsonTree;
}

} // namespace ProjectApp::Protocol
