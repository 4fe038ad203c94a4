#pragma once
// Raised when received bytes or text cannot be read as a message: malformed JSON, a value of the
// wrong type, a binary frame that is too short or cannot be decrypted. The transport treats every
// one of these alike, as an unreadable message. `Path()` names the failing member ("data.basic").
#include <stdexcept>
#include <string>

namespace ProjectApp::Protocol {

class ProtoReadException : public std::runtime_error {
public:
    explicit ProtoReadException(std::string reason, std::string path = {})
        : std::runtime_error(path.empty() ? reason : path + ": " + reason), reason_(std::move(reason)),
          path_(std::move(path)) {}
    const std::string& Reason() const noexcept { return reason_; }
    const std::string& Path() const noexcept { return path_; }

private:
    std::string reason_;
    std::string path_;
};

} // namespace ProjectApp::Protocol
