#pragma once
// A running engine over fresh folders, the AES settings of the tests, and the configuration state
// of a new process: no decoded document, no registered tables, no server version.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "support/LaunchConstantsGuard.h"

namespace ConfigTest {

class ConfigFixture : public ::testing::Test {
protected:
    // Put back when the test ends: a start-up and the channel change them.
    TestSupport::LaunchConstantsGuard launchConstants_;
    ConfigFixture();
    ~ConfigFixture() override;

    // Encrypts `json` with the test key into the packaged document, or into the data folder's
    // configuration file of a server version.
    void WritePackaged(const std::string& json, const std::string& key = Key());
    void WriteServerVersion(const std::string& version, const std::string& json);
    // Log lines so far, in order.
    std::vector<std::string> Lines() const;
    bool Logged(const std::string& text) const;
    int Dispatched(std::uint32_t appMsg) const;

    static std::string Key() { return "0123456789abcdef"; }
    static std::string Iv() { return "fedcba9876543210"; }

    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;

private:
    std::vector<std::string> lines;
    std::vector<std::uint32_t> messages;
    Engine::EngineLog::Token token = 0;
};

} // namespace ConfigTest
