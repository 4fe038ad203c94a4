// The server's settings file: any text is either read into settings or refused with an error
// that names the problem.
#include "FuzzSupport.h"

#include "server/ServerSettings.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Server::ServerSettings::Parse(PinvaleFuzz::Text(data, size), PinvaleFuzz::ScratchFolder());
    } catch (const std::exception&) {
    }
    return 0;
}
