// Inflation of the inline game settings: the input as the Base64 text of the answer, and as the
// zlib stream itself. The output limit holds whatever the stream claims.
#include "FuzzSupport.h"

#include "net/protocol/Base64EncodeUtil.h"
#include "net/protocol/ZlibHelper.h"

#include <exception>

using namespace ProjectApp::Protocol;

namespace {
constexpr std::size_t Limit = 1 << 20;

void Inflate(std::string_view base64) {
    try {
        if (ZlibHelper::DecompressString(base64, Limit).size() > Limit)
            PinvaleFuzz::Fail("output over the limit");
    } catch (const std::exception&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = PinvaleFuzz::Text(data, size);
    Inflate(bytes);
    Inflate(Base64EncodeUtil::Encode(bytes));
    return 0;
}
