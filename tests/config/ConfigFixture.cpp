/*
 * Sets up and tears down the process-wide state that the configuration tests share: a temporary
 * folder tree, a runtime over it, captured log lines and recorded configuration messages. The
 * constructor brings the static settings and decoded tables to a known start, then the two writers
 * put encoded documents where the parser looks for them. A test registers models and parses, and
 * the query methods answer from what the log subscription and the dispatcher listeners collected.
 * The destructor disposes the singletons while the runtime still exists, and removes the folders
 * last.
 */
#include "config/ConfigFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "framework/Delegate.h"
#include "framework/config/ConfigDocumentCodec.h"
#include "framework/config/ConfigMgr.h"
#include "framework/config/ConfigVOVersion.h"
#include "framework/config/JsonConfigParser.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/PathConst.h"
#include "net/protocol/EncryptConst.h"
#include "resources/ResMgr.h"
#include "resources/ResourcesLoader.h"
#include "support/TempDir.h"

namespace ConfigTest {

using namespace Quillon;

ConfigFixture::ConfigFixture() {
    root = TestSupport::MakeTempDir("pinvale-config");
    std::filesystem::create_directories(root / "assets" / "Resources");
    runtime =
        std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{root / "data", root / "assets", nullptr});
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Warning);
    // The callback writes to `lines` through `this`, so the destructor has to unsubscribe before
    // the members go. It does so after `runtime.reset()`, which keeps log lines from the runtime's
    // own teardown.
    token = Engine::EngineLog::Subscribe(
        [this](Engine::LogLevel, const std::string& text, const std::string&) { lines.push_back(text); });
    ResourcesLoader::IsAppQuit = false;
    ProjectApp::Protocol::EncryptConst::Set(Key(), Iv());
    AppConst::ConfigInternalVersion = ConfigVOVersion::InternalVersion;
    AppConst::ConfigServerVersion.reset();
    JsonConfigParser::ResetAllConfigDict();
    // `id` is captured by value, so both listeners share one body and still record their own
    // message. Repeats are kept, which lets Dispatched count them.
    for (auto id : {AppMsg::System_ConfigInitComplete, AppMsg::System_ConfigInitError})
        AppDispatcher::Instance().AddListener(
            id,
            Delegate<void(const std::any&)>::From([this, id](const std::any&) { messages.push_back(id); }));
}

ConfigFixture::~ConfigFixture() {
    ConfigMgr::Instance().Dispose();
    ResMgr::Instance().Dispose();
    AppDispatcher::Instance().Dispose();
    JsonConfigParser::ResetAllConfigDict();
    runtime.reset();
    Engine::EngineLog::Unsubscribe(token);
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
    std::filesystem::remove_all(root);
}

void ConfigFixture::WritePackaged(const std::string& json, const std::string& key) {
    auto file = root / "assets" / "Resources" / "Data" / "Config" /
                (std::string(ConfigVOVersion::InternalVersion) + ".bytes");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test parses it. Passing another key gives a document that the key set in the
    // constructor cannot decode.
    std::ofstream(file, std::ios::binary) << ConfigDocumentCodec::Encode(json, key, Iv());
}

void ConfigFixture::WriteServerVersion(const std::string& version, const std::string& json) {
    // The parts are joined as text, so version "W42" gives a file named W42.bytes.
    std::filesystem::path file = PathConst::ConfigDir() + version + ".bytes";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << ConfigDocumentCodec::Encode(json, Key(), Iv());
}

std::vector<std::string> ConfigFixture::Lines() const {
    return lines;
}

bool ConfigFixture::Logged(const std::string& text) const {
    return std::ranges::count(Lines(), text) > 0;
}

int ConfigFixture::Dispatched(std::uint32_t appMsg) const {
    return static_cast<int>(std::ranges::count(messages, appMsg));
}

} // namespace ConfigTest
