#pragma once
// The two wire forms of a message. Text frames carry the JSON itself. Binary frames carry
//   byte 0      N = (length of the protocol name + length of the package id) mod 256
//   1 .. N      filler drawn from [0-9a-z], meaningless
//   1 + N ..    AES ciphertext of the JSON
#include "net/protocol/BaseC2SJsonProto.h"
#include "net/protocol/BaseS2CJsonProto.h"
#include "net/protocol/ProtoRegistry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ProjectApp::Protocol {

class ProtoEnvelope {
public:
    static constexpr std::string_view FillerAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

    // With the key of EncryptConst.
    static std::vector<std::uint8_t> EncodeBinary(std::string_view protoName, std::string_view json,
                                                  std::string_view packageId);
    // The JSON text of a binary frame. A frame shorter than its filler, or whose rest cannot be
    // decrypted, throws ProtoReadException.
    static std::string DecodeBinary(std::span<const std::uint8_t> frame);
    // The same into a caller's buffer, whose capacity is kept: a server writes and reads every
    // message of every session through these.
    static void EncodeBinary(std::string_view protoName, std::string_view json, std::string_view packageId,
                             std::string& frame);
    static void DecodeBinary(std::span<const std::uint8_t> frame, std::string& json);

    // Reads a received text as the class registered for its `type`; the message keeps the text.
    // An unknown name yields null with `name` set, so that the caller can report it; unreadable
    // text throws ProtoReadException, with `name` set once the name was read.
    static std::unique_ptr<BaseS2CJsonProto> ReadS2C(const ProtoRegistry& registry, std::string text,
                                                     std::string& name);
    static std::unique_ptr<BaseC2SJsonProto> ReadC2S(const ProtoRegistry& registry, std::string_view text,
                                                     std::string& name);
};

} // namespace ProjectApp::Protocol
