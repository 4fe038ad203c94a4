/*
 * Turns configuration text into its stored form and back: Encode encrypts and then applies Base64,
 * and Decode undoes the two in reverse order. Both turn a std::exception from these steps into
 * ConfigDocumentError, so callers have one type to handle.
 */
#include "framework/config/ConfigDocumentCodec.h"

#include <cstdint>
#include <span>
#include <stdexcept>

#include "net/protocol/AESEncryptUtil.h"
#include "net/protocol/Base64EncodeUtil.h"

namespace Quillon {

using ProjectApp::Protocol::AESEncryptUtil;
using ProjectApp::Protocol::Base64EncodeUtil;

std::string ConfigDocumentCodec::Encode(std::string_view plainText, std::string_view key,
                                        std::string_view iv) {
    try {
        return Base64EncodeUtil::Encode(AESEncryptUtil::Encrypt(plainText, key, iv));
    } catch (const std::exception& e) {
        throw ConfigDocumentError(e.what());
    }
}

std::string ConfigDocumentCodec::Decode(std::string_view documentText, std::string_view key,
                                        std::string_view iv) {
    try {
        const std::string cipher = Base64EncodeUtil::Decode(documentText);
        // The span only views the bytes of cipher, which therefore has to outlive the call.
        return AESEncryptUtil::Decrypt(
            std::span(reinterpret_cast<const std::uint8_t*>(cipher.data()), cipher.size()), key, iv);
    } catch (const std::exception& e) {
        throw ConfigDocumentError(std::string("damaged configuration document: ") + e.what());
    }
}

} // namespace Quillon
