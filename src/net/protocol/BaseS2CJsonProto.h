#pragma once
// A server-to-client message: `err` is empty on success and an error word otherwise. The received
// text is kept beside the record because readers test on it whether a key was present at all.
#include "net/protocol/BaseJsonProto.h"

#include <string>

namespace ProjectApp::Protocol {

class BaseS2CJsonProto : public BaseJsonProto {
public:
    std::string err;

    void WriteJson(Json& j) const override;
    void ReadJson(const JsonIn& j) override;

    void SetJson(std::string json);
    const std::string& GetJson() const { return mJson; }
    // The same text as a tree, parsed on first use (null when no text was set).
    const Json& GetJsonTree() const;

private:
    std::string mJson;
    mutable std::optional<Json> mJsonTree;
};

} // namespace ProjectApp::Protocol
