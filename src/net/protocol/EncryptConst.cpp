/*
 * Keeps the AES key and vector in two process-wide strings that start empty, and emptiness is what
 * marks them as not yet set. Set has to run before either accessor is called, since both throw
 * until then.
 */
#include "net/protocol/EncryptConst.h"

#include <algorithm>
#include <stdexcept>

namespace ProjectApp::Protocol {

std::string EncryptConst::key_;
std::string EncryptConst::iv_;

namespace {
void Check(std::string_view value, const char* what) {
    const bool ascii = std::all_of(value.begin(), value.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    // The value itself stays out of the message.
    if (value.size() != 16 || !ascii)
        throw std::invalid_argument(std::string(what) + " must be 16 printable ASCII characters");
}
} // namespace

void EncryptConst::Set(std::string_view aesKey, std::string_view aesIVector) {
    // Both values are checked before either is stored, so a refused vector leaves the previous
    // pair as it was.
    Check(aesKey, "AES key");
    Check(aesIVector, "AES initialisation vector");
    key_ = aesKey;
    iv_ = aesIVector;
}

bool EncryptConst::IsSet() noexcept {
    return !key_.empty();
}

const std::string& EncryptConst::AES_Key() {
    if (key_.empty()) throw std::logic_error("AES key used before the settings were applied");
    return key_;
}

const std::string& EncryptConst::AES_IVector() {
    if (iv_.empty())
        throw std::logic_error("AES initialisation vector used before the settings were applied");
    return iv_;
}

} // namespace ProjectApp::Protocol
