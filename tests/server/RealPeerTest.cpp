/*
 * Runs a Node script against the fixture's TLS listener and checks the JSON it prints. The ws
 * package is installed into the build folder when it is not there yet, so later runs can reuse it.
 */
#include "ServerFixture.h"

#include <cstdio>
#include <regex>

namespace ServerTest {
namespace {

class RealPeerTest : public ServerFixture {};

// Returns what the command wrote to stdout, or an empty string when the pipe can't be opened. The
// exit status is dropped, so a caller sees a failure only in the text.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    pclose(pipe);
    return out;
}

// The npm package "ws", a WebSocket client that no one here wrote, drives a login and a heartbeat.
TEST_F(RealPeerTest, NodeWsLogsInAndBeatsOverTls) {
    std::filesystem::path modules = std::filesystem::path(PINVALE_BINARY_DIR) / "node-ws";
    if (!std::filesystem::exists(modules / "node_modules/ws/package.json")) {
        std::filesystem::create_directories(modules);
        int rc = std::system(("npm install --silent --no-audit --no-fund --prefix '" + modules.string() +
                              "' ws > /dev/null 2>&1")
                                 .c_str());
        ASSERT_EQ(rc, 0) << "npm install ws failed";
    }
    std::string out =
        RunCommand("NODE_PATH='" + (modules / "node_modules").string() +
                   "' node '" PINVALE_TEST_DATA "/ws_peer.js' " + std::to_string(server_->TlsPort()) + " '" +
                   (dir_ / "tls/server.crt").string() + "' " + kPackage + " 2>&1");
    // Parsing with exceptions off gives a discarded value on bad input, so the failure message can
    // show the raw output, stderr included.
    Json result = Json::parse(out, nullptr, false);
    ASSERT_FALSE(result.is_discarded()) << out;
    EXPECT_TRUE(std::regex_match(result["uid"].get<std::string>(), std::regex("[0-9a-f]{16}")));
    EXPECT_EQ(result["time"], kStartMs / 1000);
}

} // namespace
} // namespace ServerTest
