#pragma once
// One runtime per test in a fresh data folder, a fake wall clock, and the engine log captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/Runtime.h"

namespace EngineTest {

struct LogLine {
    Engine::LogLevel level;
    std::string text;
    std::string stackTrace;
};

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    Engine::Runtime& Rt() { return *runtime_; }
    Engine::Scene& Sc() { return runtime_->GetScene(); }
    Engine::Time& T() { return runtime_->GetTime(); }
    void Steps(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            runtime_->Step(dt);
    }
    std::vector<LogLine> Logged(Engine::LogLevel level) const;
    void MakeRuntime(); // (re)creates the runtime over the same folders
    void DropRuntime() { runtime_.reset(); }
    void WriteAsset(const std::string& relative, const std::string& content);

    std::filesystem::path root_;
    std::filesystem::path dataPath_;
    std::filesystem::path assetsPath_;
    Engine::FakeClock clock_;
    // Outlives the runtime, so hooks that run at teardown can still write to it.
    std::vector<std::string> journal_;

private:
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::EngineLog::Token logToken_;
    mutable std::mutex logMutex_;
    std::vector<LogLine> log_;
};

} // namespace EngineTest
