// The server's HTTP handling, as a peer on the network sees it: the input is written to a running
// server on a loopback port, the sending side is closed, and the answer is read to its end.
#include "FuzzSupport.h"

#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

std::unique_ptr<Server::GameServer> server;

void Exchange(const std::uint8_t* data, std::size_t size) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->PlainPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        for (std::size_t sent = 0; sent < size;) {
            const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        ::shutdown(fd, SHUT_WR);
        char answer[4096];
        pollfd p{fd, POLLIN, 0};
        // The server ends every exchange once the request side is closed; the bound only keeps a
        // fault from stalling the run.
        while (::poll(&p, 1, 2000) > 0 && ::recv(fd, answer, sizeof answer, 0) > 0) {
        }
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Server::ServerLog::SetLevel(Server::LogLevel::Off);
    const std::string toml = R"(
[server]
threads = 2
[[listener]]
address = "127.0.0.1"
port = 0
[storage]
data_dir = ")" + (PinvaleFuzz::ScratchFolder() / "server").string() +
                             R"("
[game]
package_id = "com.nuvotaro.pinvale"
aes_key = "Pv7kQ2mN9xR4tB6w"
aes_iv = "Lc3hZ8dF1jS5vY0e"
tables = "../config/config.json"
tables_version = "20261222000001"
operation_config = "operation.json"
)";
    server = std::make_unique<Server::GameServer>(
        Server::ServerSettings::Parse(toml, std::filesystem::path(PINVALE_SOURCE_ASSETS) / "server"));
    server->Start();
    std::atexit([] { server.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Exchange(data, size);
    return 0;
}
