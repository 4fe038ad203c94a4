#pragma once
// Shared test helpers: engine log capture, and a stepped runtime over a fresh folder with a fake
// wall clock that leaves no framework state behind (launch constants included).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "support/LaunchConstantsGuard.h"

namespace FrameworkTest {

// Collects engine log lines while alive; keeps them off stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Lines(Engine::LogLevel level) const;
    bool Has(Engine::LogLevel level, const std::string& text) const;
    int Count(Engine::LogLevel level, const std::string& text) const;

private:
    Engine::EngineLog::Token token_;
    mutable std::mutex mutex_;
    std::vector<std::pair<Engine::LogLevel, std::string>> lines_;
};

class FrameworkFixture : public ::testing::Test {
protected:
    FrameworkFixture();
    ~FrameworkFixture() override;

    Engine::Runtime& Rt() { return *runtime_; }
    Engine::Scene& Sc() { return runtime_->GetScene(); }
    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            runtime_->Step(dt);
    }
    // Names of the root objects, in scene order.
    std::vector<std::string> RootNames() const;
    void WriteAsset(const std::string& relative, const std::string& content);
    // The packaged app info and settings a full start-up reads.
    void WriteLaunchAssets(const std::string& appInfo = DefaultAppInfo());
    static std::string DefaultAppInfo();
    // The build's packaged tables and the deployment settings whose key encrypts them, for
    // start-ups that go as far as parsing the configuration.
    void UsePackagedTables();
    // Drops the runtime without raising quit in framework objects, and makes a new one over the
    // same folders.
    void RestartRuntime();

    // Put back after the runtime has gone: a launch changes them.
    TestSupport::LaunchConstantsGuard launchConstants_;
    std::filesystem::path root_;
    std::filesystem::path dataPath_;
    std::filesystem::path assetsPath_;
    Engine::FakeClock clock_{1'700'000'000'000, 0};
    LogCapture log_;

private:
    void DropRuntime();
    std::unique_ptr<Engine::Runtime> runtime_;
};

} // namespace FrameworkTest
