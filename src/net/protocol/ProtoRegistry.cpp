/*
 * Maps protocol names to plain factory function pointers, with a separate table for each
 * direction, so that a message object can be built from a name known only at run time.
 */
#include "net/protocol/ProtoRegistry.h"

namespace ProjectApp::Protocol {

bool ProtoRegistry::RegisterC2S(std::string_view name, C2SFactory factory) {
    // try_emplace leaves an existing entry untouched, and `second` is then false.
    return c2s_.try_emplace(std::string(name), factory).second;
}

bool ProtoRegistry::RegisterS2C(std::string_view name, S2CFactory factory) {
    return s2c_.try_emplace(std::string(name), factory).second;
}

std::unique_ptr<BaseC2SJsonProto> ProtoRegistry::CreateC2S(std::string_view name) const {
    // The map's std::less<> comparator lets the string_view be looked up without building a
    // std::string.
    const auto it = c2s_.find(name);
    return it == c2s_.end() ? nullptr : it->second();
}

std::unique_ptr<BaseS2CJsonProto> ProtoRegistry::CreateS2C(std::string_view name) const {
    const auto it = s2c_.find(name);
    return it == s2c_.end() ? nullptr : it->second();
}

} // namespace ProjectApp::Protocol
