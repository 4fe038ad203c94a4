#pragma once
// The operator's console in a real browser beside a server of ServicesFixture: the settings that
// turn it on, an operator, and the steps every console test takes.
#include "ServicesFixture.h"
#include "support/Browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "server/Admin.h"

namespace ServicesTest {

inline constexpr const char* kOperator = "olga";
inline constexpr const char* kOperatorPassword = "correct horse battery";

// The console on a loopback ephemeral port; figures sampled every 10 s of server time. The
// section follows the [server] lines.
inline ServerOptions WithConsole(ServerOptions options) {
    options.extraServer +=
        "\n[console]\nenabled = true\naddress = \"127.0.0.1\"\nport = 0\nsample_seconds = 10\n";
    return options;
}

inline std::string ConsoleUrl(Server::GameServer& server, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(server.ConsolePort()) + path;
}

// Screenshots of the pages, for a look at them: build/…/console-screenshots/NAME.png.
inline void Shot(TestSupport::Browser& browser, const std::string& name) {
    browser.Screenshot(std::filesystem::path(PINVALE_BINARY_DIR) / "console-screenshots" / (name + ".png"));
}

inline void TypeLogin(TestSupport::Browser& browser, const std::string& name, const std::string& password) {
    browser.Type("#name", name);
    browser.Type("#password", password);
    browser.Click("#login");
}

} // namespace ServicesTest
