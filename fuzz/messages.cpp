// Every registered message type read from text. The first byte picks the type (both directions,
// in catalogue order); the rest is the JSON text. A message that reads must write a text that
// reads back to the same message.
#include "FuzzSupport.h"

#include "net/protocol/ProtoCatalogue.h"

#include <exception>
#include <memory>

using namespace ProjectApp::Protocol;

namespace {
std::unique_ptr<BaseJsonProto> Make(std::uint8_t pick) {
    const auto c2s = ProtoCatalogue::C2S();
    const auto s2c = ProtoCatalogue::S2C();
    const std::size_t index = pick % (c2s.size() + s2c.size());
    if (index < c2s.size()) return c2s[index].factory();
    return s2c[index - c2s.size()].factory();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::unique_ptr<BaseJsonProto> msg = Make(data[0]);
    try {
        msg->FromJson(PinvaleFuzz::Text(data + 1, size - 1));
    } catch (const std::exception&) {
        return 0;
    }
    const std::string written = msg->ToJson();
    std::unique_ptr<BaseJsonProto> again = Make(data[0]);
    try {
        again->FromJson(written);
    } catch (const std::exception&) {
        PinvaleFuzz::Fail("a written message does not read back");
    }
    if (again->ToJson() != written) PinvaleFuzz::Fail("a message changed on its way through text");
    return 0;
}
