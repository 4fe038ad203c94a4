// The binary envelope of a frame from the network, and the message it carries.
#include "FuzzSupport.h"

#include "net/protocol/EncryptConst.h"
#include "net/protocol/ProtoCatalogue.h"
#include "net/protocol/ProtoEnvelope.h"

#include <exception>
#include <span>

using namespace ProjectApp::Protocol;

namespace {
const ProtoRegistry& Registry() {
    static const ProtoRegistry registry = [] {
        ProtoRegistry r;
        ProtoCatalogue::RegisterAll(r);
        return r;
    }();
    return registry;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EncryptConst::Set("fuzz-key-0123456", "fuzz-iv-01234567");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string json;
    try {
        json = ProtoEnvelope::DecodeBinary(std::span<const std::uint8_t>(data, size));
    } catch (const std::exception&) {
    }
    std::string name;
    for (int direction = 0; direction < 2 && !json.empty(); ++direction) {
        try {
            if (direction == 0)
                ProtoEnvelope::ReadS2C(Registry(), json, name);
            else
                ProtoEnvelope::ReadC2S(Registry(), json, name);
        } catch (const std::exception&) {
        }
    }

    // Whatever text is sealed comes back unchanged (zero padding ends it at its first NUL).
    const std::string_view text = PinvaleFuzz::Text(data, size);
    const std::string_view plain = text.substr(0, text.find('\0'));
    if (plain.empty()) return 0; // no message is empty; such a frame is rightly unreadable
    const auto frame = ProtoEnvelope::EncodeBinary("S2C_heartbeat", plain, "com.nuvotaro.pinvale");
    if (ProtoEnvelope::DecodeBinary(frame) != plain) PinvaleFuzz::Fail("envelope round trip");
    return 0;
}
