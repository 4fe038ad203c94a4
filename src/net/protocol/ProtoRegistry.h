#pragma once
// Protocol names and the message classes that read and write them, one table per direction.
// The client reads server messages and writes client messages; the server the other way round.
#include "net/protocol/BaseC2SJsonProto.h"
#include "net/protocol/BaseS2CJsonProto.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ProjectApp::Protocol {

class ProtoRegistry {
public:
    using C2SFactory = std::unique_ptr<BaseC2SJsonProto> (*)();
    using S2CFactory = std::unique_ptr<BaseS2CJsonProto> (*)();

    // A name already present keeps its first class; the result says whether this one was taken.
    bool RegisterC2S(std::string_view name, C2SFactory factory);
    bool RegisterS2C(std::string_view name, S2CFactory factory);

    bool HasC2S(std::string_view name) const { return c2s_.find(name) != c2s_.end(); }
    bool HasS2C(std::string_view name) const { return s2c_.find(name) != s2c_.end(); }

    // A fresh message of the registered class, or null for an unknown name.
    std::unique_ptr<BaseC2SJsonProto> CreateC2S(std::string_view name) const;
    std::unique_ptr<BaseS2CJsonProto> CreateS2C(std::string_view name) const;

    std::size_t C2SCount() const { return c2s_.size(); }
    std::size_t S2CCount() const { return s2c_.size(); }

private:
    std::map<std::string, C2SFactory, std::less<>> c2s_;
    std::map<std::string, S2CFactory, std::less<>> s2c_;
};

} // namespace ProjectApp::Protocol
