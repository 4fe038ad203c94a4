/*
 * Converts between JSON text, encrypted binary frames and message objects. A frame is one byte n,
 * then n filler characters, then the AES ciphertext, and both directions depend on that layout.
 * Reading a message starts from decoded text: its "type" member selects the class in the registry,
 * and the same parsed document then fills the object.
 */
#include "net/protocol/ProtoEnvelope.h"

#include "net/protocol/AESEncryptUtil.h"

#include <random>

namespace ProjectApp::Protocol {

namespace {
// Each thread seeds its own generator once, so drawing filler needs no lock.
std::mt19937& FillerRandom() {
    thread_local std::mt19937 rng{std::random_device{}()};
    return rng;
}

// A missing or null type gives an empty name, while a type that is not a string, or a root that is
// not an object, throws.
std::string ReadName(const JsonIn& root) {
    JsonDetail::RequireObject(root);
    std::optional<std::string> name;
    ReadMember(root, "type", name);
    return name.value_or(std::string{});
}

// Carries inputs and result through the void pointer of WithDocument, which takes a plain function
// and so allows no captures.
template <class Base, class Create> struct ReadJob {
    Create create;
    std::string& name;
    std::unique_ptr<Base> msg;
};

// Parses once, reads the name, then reads the same document as the registered class.
template <class Base, class Create>
std::unique_ptr<Base> ReadAs(std::string_view text, std::string& name, Create create) {
    name.clear();
    ReadJob<Base, Create> job{create, name, nullptr};
    JsonDetail::WithDocument(
        text,
        [](const JsonIn& root, void* p) {
            auto& j = *static_cast<ReadJob<Base, Create>*>(p);
            // Stored in the caller's string before the lookup, so the name is known even when
            // create returns null.
            j.name = ReadName(root);
            j.msg = j.create(j.name);
            if (j.msg) j.msg->ReadJson(root);
        },
        &job);
    return std::move(job.msg);
}
} // namespace

namespace {
// Writes the header and the filler of a frame of `n` filler bytes at `out`.
void WriteFiller(std::uint8_t* out, std::size_t n) {
    // Fits one byte because callers reduce n modulo 256.
    out[0] = static_cast<std::uint8_t>(n);
    // The filler means nothing, so six characters come from one draw (36^6 < 2^32; the slight
    // bias does not matter) instead of one draw each.
    constexpr std::size_t kRadix = ProtoEnvelope::FillerAlphabet.size();
    auto& rng = FillerRandom();
    for (std::size_t i = 0; i < n;) {
        std::uint32_t draw = static_cast<std::uint32_t>(rng());
        for (int k = 0; k < 6 && i < n; ++k, ++i) {
            out[1 + i] = static_cast<std::uint8_t>(ProtoEnvelope::FillerAlphabet[draw % kRadix]);
            draw /= kRadix;
        }
    }
}

// In a 22-byte frame starting with 5, the ciphertext is the last 16 bytes. The result points into
// the frame, which must outlive it.
std::span<const std::uint8_t> Ciphertext(std::span<const std::uint8_t> frame) {
    if (frame.empty()) throw ProtoReadException("empty binary frame");
    const std::size_t n = frame[0];
    if (frame.size() < 1 + n) throw ProtoReadException("binary frame shorter than its filler");
    const auto cipher = frame.subspan(1 + n);
    if (cipher.empty()) throw ProtoReadException("binary frame without ciphertext");
    return cipher;
}
} // namespace

std::vector<std::uint8_t> ProtoEnvelope::EncodeBinary(std::string_view protoName, std::string_view json,
                                                      std::string_view packageId) {
    // A 13-character name and a 250-character package id give 263 % 256 = 7 filler bytes. The
    // reader takes n from the frame and needs neither string.
    const std::size_t n = (protoName.size() + packageId.size()) % 256;
    std::vector<std::uint8_t> frame(1 + n + AESEncryptUtil::CipherSize(json.size()));
    WriteFiller(frame.data(), n);
    AESEncryptUtil::EncryptTo(json, frame.data() + 1 + n);
    return frame;
}

void ProtoEnvelope::EncodeBinary(std::string_view protoName, std::string_view json,
                                 std::string_view packageId, std::string& frame) {
    const std::size_t n = (protoName.size() + packageId.size()) % 256;
    // Resizing reuses the string's capacity across messages, and has to come before data() is
    // taken because it may move the buffer.
    frame.resize(1 + n + AESEncryptUtil::CipherSize(json.size()));
    auto* out = reinterpret_cast<std::uint8_t*>(frame.data());
    WriteFiller(out, n);
    AESEncryptUtil::EncryptTo(json, out + 1 + n);
}

std::string ProtoEnvelope::DecodeBinary(std::span<const std::uint8_t> frame) {
    std::string json;
    DecodeBinary(frame, json);
    return json;
}

void ProtoEnvelope::DecodeBinary(std::span<const std::uint8_t> frame, std::string& json) {
    AESEncryptUtil::DecryptTo(Ciphertext(frame), json);
}

std::unique_ptr<BaseS2CJsonProto> ProtoEnvelope::ReadS2C(const ProtoRegistry& registry, std::string text,
                                                         std::string& name) {
    auto msg =
        ReadAs<BaseS2CJsonProto>(text, name, [&](const std::string& n) { return registry.CreateS2C(n); });
    // The text is moved only now because the parse above still needed it.
    if (msg) msg->SetJson(std::move(text));
    return msg;
}

std::unique_ptr<BaseC2SJsonProto> ProtoEnvelope::ReadC2S(const ProtoRegistry& registry, std::string_view text,
                                                         std::string& name) {
    return ReadAs<BaseC2SJsonProto>(text, name, [&](const std::string& n) { return registry.CreateC2S(n); });
}

} // namespace ProjectApp::Protocol
