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
    void ReadJson(const Json& j) override;

    void SetJson(std::string json) { mJson = std::move(json); }
    const std::string& GetJson() const { return mJson; }
    // The parsed form of the same text (null until a received message is read).
    void SetJsonTree(Json tree) { mJsonTree = std::move(tree); }
    const Json& GetJsonTree() const { return mJsonTree; }

private:
    std::string mJson;
    Json mJsonTree;
};

} // namespace ProjectApp::Protocol
