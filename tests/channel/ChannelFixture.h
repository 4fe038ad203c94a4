#pragma once
// A runtime in a fresh folder on a fake clock, a scripted native API object registered under the
// channel's class name, the channel dispatcher's deliveries recorded, and the log lines kept.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "platform/NativeApi.h"
#include "support/LaunchConstantsGuard.h"

namespace ChannelTest {

struct NativeCall {
    std::string name;
    Platform::NativeArgs args;
};

struct Delivery {
    std::uint32_t msgId;
    std::any payload;
};

class ChannelFixture : public ::testing::Test {
protected:
    // Put back when the test ends: a start-up and the channel change them.
    TestSupport::LaunchConstantsGuard launchConstants_;
    ChannelFixture();
    ~ChannelFixture() override;

    // Answers `name` (without the prefix) with `value` and records every call of it.
    void Answer(const std::string& name, Platform::NativeValue value);
    // Records deliveries of these channel messages from now on.
    void Listen(std::initializer_list<std::uint32_t> msgIds);
    void Frame() { runtime_->Step(0.02f); }
    // Every line logged so far, one per line.
    std::string Logged() const;

    Engine::Runtime& Rt() { return *runtime_; }

    std::filesystem::path root_;
    Engine::FakeClock clock_{1'700'000'000'000};
    Platform::NativeApi native_;
    std::vector<NativeCall> calls_;
    std::vector<Delivery> delivered_;
    int initCalls_ = 0;

private:
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::EngineLog::Token logToken_ = 0;
    mutable std::mutex logMutex_;
    std::string log_;
};

} // namespace ChannelTest
