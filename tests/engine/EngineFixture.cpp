/*
 * Gives each engine test a runtime of its own over a new temporary folder, with log entries
 * collected in memory. The folders and the log subscription are ready before the runtime is made,
 * so messages from its start are captured. Tests can drop or recreate the runtime while folders,
 * clock and log stay.
 */
#include "EngineFixture.h"

#include <cstdlib>
#include <fstream>

namespace EngineTest {

EngineFixture::EngineFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pinvale-engine-XXXXXX").string();
    // `mkdtemp` overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    root_ = ::mkdtemp(pattern.data());
    dataPath_ = root_ / "data";
    assetsPath_ = root_ / "assets";
    std::filesystem::create_directories(assetsPath_ / "Resources");
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    logToken_ = Engine::EngineLog::Subscribe(
        [this](Engine::LogLevel level, const std::string& text, const std::string& stack) {
            std::lock_guard lock(logMutex_);
            log_.push_back({level, text, stack});
        });
    MakeRuntime();
}

EngineFixture::~EngineFixture() {
    // The runtime goes first, while its teardown can still be logged and its folders exist.
    runtime_.reset();
    Engine::EngineLog::Unsubscribe(logToken_);
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
    std::filesystem::remove_all(root_);
}

void EngineFixture::MakeRuntime() {
    // Ends the old runtime before building the next; assignment alone would construct the new one
    // while the old was still alive.
    runtime_.reset();
    runtime_ = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{dataPath_, assetsPath_, &clock_});
}

std::vector<LogLine> EngineFixture::Logged(Engine::LogLevel level) const {
    std::lock_guard lock(logMutex_);
    std::vector<LogLine> out;
    for (const auto& l : log_)
        if (l.level == level) out.push_back(l);
    return out;
}

void EngineFixture::WriteAsset(const std::string& relative, const std::string& content) {
    const auto file = assetsPath_ / "Resources" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

} // namespace EngineTest
