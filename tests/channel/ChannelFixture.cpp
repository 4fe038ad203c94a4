/*
 * Builds the surroundings of a channel test and takes them down again. The constructor makes the
 * runtime, starts keeping the log and registers a native object with a few default answers; Answer
 * and Listen then let a test script replies and record messages. The destructor goes the other way
 * in a fixed order: channel, native side, scene objects, runtime, and last the log and the folder.
 */
#include "ChannelFixture.h"

#include "channel/AndroidChannelCBApi.h"
#include "channel/Channel.h"
#include "engine/EngineLog.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/timer/GameTime.h"
#include "support/TempDir.h"

#include <cstdlib>

namespace ChannelTest {

ChannelFixture::ChannelFixture() {
    root_ = TestSupport::MakeTempDir("pinvale-channel");
    runtime_ =
        std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{root_ / "data", root_ / "assets", &clock_});
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    logToken_ =
        Engine::EngineLog::Subscribe([this](Engine::LogLevel, const std::string& text, const std::string&) {
            // The lock, shared with Logged, keeps a line logged on another thread from changing
            // the text while it is read.
            std::lock_guard lock(logMutex_);
            log_ += text + "\n";
        });
    ProjectApp::AndroidChannelCBApi::ApiPrefix = "pv";
    // Registered directly and without the prefix, so its calls show up in initCalls_ and not in
    // calls_.
    native_.Register("init", [this](const Platform::NativeArgs&) -> Platform::NativeValue {
        ++initCalls_;
        return {};
    });
    Answer("lang", std::string("en_US"));
    Answer("debug", false);
    Answer("isNetworkAvailable", true);
    Platform::NativeApi::RegisterClass("com.marrowind.quendra.QuendraApi", native_);
}

ChannelFixture::~ChannelFixture() {
    ProjectApp::Channel::Dispose();
    Platform::NativeApi::ResetInstance();
    // The objects go one frame ahead of the runtime, so that no singleton hears its quit and the
    // next test's runtime can make them again.
    for (Engine::Transform* root : std::vector<Engine::Transform*>(runtime_->GetScene().Roots()))
        Engine::Destroy(root->Object());
    // Runs the frame in which the destroyed objects go, with no game time passing.
    runtime_->Step(0.0f);
    Quillon::AppDispatcher::Instance().Clear();
    // The log subscription is still in place here, so lines written while the runtime shuts down
    // are kept too. The folder is deleted only after the runtime that was given it has gone.
    runtime_.reset();
    Quillon::GameTime::SetSource(nullptr);
    Engine::EngineLog::Unsubscribe(logToken_);
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
    std::filesystem::remove_all(root_);
}

void ChannelFixture::Answer(const std::string& name, Platform::NativeValue value) {
    // With the prefix "pv", Answer("lang", ...) registers "pv_lang", while calls_ records plain
    // "lang". The lambda owns copies of name and value, so it can give the same answer on each
    // call after Answer has returned.
    native_.Register("pv_" + name, [this, name, value](const Platform::NativeArgs& args) {
        calls_.push_back({name, args});
        return value;
    });
}

void ChannelFixture::Listen(std::initializer_list<std::uint32_t> msgIds) {
    auto* dispatcher = Quillon::ChannelDispatcher::Instance();
    for (auto id : msgIds)
        dispatcher->AddListener(
            id, Quillon::Dispatcher<std::uint32_t>::OnEvent::From([this, id](const std::any& payload) {
                delivered_.push_back({id, payload});
            }));
}

std::string ChannelFixture::Logged() const {
    // The copy to return is made before the lock is released, so the caller's text no longer
    // changes.
    std::lock_guard lock(logMutex_);
    return log_;
}

} // namespace ChannelTest
