/*
 * Gives a framework test its own engine runtime over a unique temporary folder, and takes both
 * away afterwards. DropRuntime is the shared teardown: the destructor follows it by deleting the
 * folder, while RestartRuntime keeps the folder and builds a new runtime on it, so saved data and
 * assets carry over. The asset writers fill that folder and have to run before the code under test
 * reads from it. Log lines arrive through a subscription and are kept under a mutex for later
 * queries.
 */
#include "FrameworkFixture.h"

#include <cstdlib>
#include <fstream>

#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/ModelDispatcher.h"
#include "framework/launch/AppObjConst.h"
#include "framework/module/GlobalMgr.h"
#include "framework/module/ModuleMgr.h"
#include "framework/timer/GameTime.h"

namespace FrameworkTest {

LogCapture::LogCapture() {
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    token_ = Engine::EngineLog::Subscribe(
        [this](Engine::LogLevel level, const std::string& text, const std::string&) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(level, text);
        });
}

LogCapture::~LogCapture() {
    // The callback holds a pointer to this object, so it is unsubscribed before the stored lines
    // and the mutex are destroyed.
    Engine::EngineLog::Unsubscribe(token_);
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
}

// Returns copies made under the lock, so the caller can go through them while new lines are still
// being logged.
std::vector<std::string> LogCapture::Lines(Engine::LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [l, text] : lines_)
        if (l == level) out.push_back(text);
    return out;
}

int LogCapture::Count(Engine::LogLevel level, const std::string& text) const {
    int n = 0;
    // Lines takes the lock itself; holding it here as well would deadlock, as std::mutex is not
    // recursive.
    for (const std::string& line : Lines(level))
        n += line == text;
    return n;
}

bool LogCapture::Has(Engine::LogLevel level, const std::string& text) const {
    return Count(level, text) > 0;
}

FrameworkFixture::FrameworkFixture() {
    // mkdtemp replaces the six X characters in place, so the template has to be a writable string,
    // not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "pinvale-framework-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    dataPath_ = root_ / "data";
    assetsPath_ = root_ / "assets";
    std::filesystem::create_directories(assetsPath_ / "Resources");
    // The runtime gets the address of clock_, a member declared before runtime_ and so destroyed
    // after it.
    runtime_ = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{dataPath_, assetsPath_, &clock_});
}

void FrameworkFixture::DropRuntime() {
    // Managers close as at a restart; then the objects go, one frame ahead, so that no framework
    // component hears the runtime's quit.
    if (Quillon::GlobalMgr::HasInstance()) {
        Quillon::GlobalMgr::Instance().DisposeAllMgr();
        Quillon::GlobalMgr::Instance().Dispose();
    }
    // Goes through a copy of the root list, so destroying objects cannot disturb the iteration.
    for (Engine::Transform* root : std::vector<Engine::Transform*>(Sc().Roots()))
        Engine::Destroy(root->Object());
    // A step of zero seconds lets the pending destruction happen without moving game time on.
    runtime_->Step(0.0f);
    if (Quillon::ModuleMgr::HasInstance()) Quillon::ModuleMgr::Instance().Dispose();
    Quillon::AppDispatcher::Instance().Clear();
    Quillon::CtrlDispatcher::Instance().Clear();
    Quillon::ModelDispatcher::Instance().Clear();
    runtime_.reset();
}

FrameworkFixture::~FrameworkFixture() {
    DropRuntime();
    Quillon::GameTime::SetSource(nullptr);
    std::filesystem::remove_all(root_);
}

void FrameworkFixture::RestartRuntime() {
    DropRuntime();
    runtime_ = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{dataPath_, assetsPath_, &clock_});
}

std::vector<std::string> FrameworkFixture::RootNames() const {
    std::vector<std::string> names;
    for (Engine::Transform* root : runtime_->GetScene().Roots())
        names.push_back(root->Object().Name());
    return names;
}

void FrameworkFixture::WriteAsset(const std::string& relative, const std::string& content) {
    // A relative path "Preset/a.json" ends up as assets/Resources/Preset/a.json; missing folders
    // in between are created.
    const auto file = assetsPath_ / "Resources" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

void FrameworkFixture::UsePackagedTables() {
    namespace fs = std::filesystem;
    const fs::path source = PINVALE_PACKAGED_ASSETS;
    const fs::path document = fs::path("Resources") / "Data" / "Config" / "20200311155432.bytes";
    fs::create_directories((assetsPath_ / document).parent_path());
    fs::copy_file(source / document, assetsPath_ / document, fs::copy_options::overwrite_existing);
    // Overwrites the settings that WriteLaunchAssets puts down, so a test using both calls this
    // one second.
    fs::copy_file(source / "settings.toml", assetsPath_ / "settings.toml",
                  fs::copy_options::overwrite_existing);
}

std::string FrameworkFixture::DefaultAppInfo() {
    return R"({"AppName":"Pinvale","ChannelType":1,"ChannelName":"test","IsRelease":true,)"
           R"("AppVersion":"1.2.3","BundleVersionCode":7})";
}

void FrameworkFixture::WriteLaunchAssets(const std::string& appInfo) {
    WriteAsset("Preset/VersionMgr/AppInfo.json", appInfo);
    // Written directly because settings.toml belongs in the assets root, while WriteAsset puts its
    // files under Resources.
    std::ofstream(assetsPath_ / "settings.toml") << R"([project]
app_name = "pinvale"
package_name = "com.nuvotaro.pinvale"
aes_key = "0123456789abcdef"
aes_iv = "fedcba9876543210"
domain = "127.0.0.1"
websocket_url = "wss://127.0.0.1/8006/"
websocket_test_url = "wss://127.0.0.1/8056/"
sdk_api_prefix = "pinvale"
)";
}

} // namespace FrameworkTest
