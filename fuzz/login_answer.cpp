// The client's handling of a login answer: the whole client starts as the game does (its server
// address leads nowhere), and every input arrives as a frame of text from the server. The inline
// game-settings path is taken, so that no answer can send the client to download from a host.
// A stored uid is always one that a login could send again, and nothing is written outside the
// data folder.
#include "FuzzSupport.h"

#include "channel/Channel.h"
#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "framework/launch/AppConst.h"
#include "framework/timer/GameTime.h"
#include "game/AppInfoRedirection.h"
#include "game/AppProjectInfo.h"
#include "game/MainLauncher.h"
#include "net/WSNetMgr.h"
#include "net/protocol/AESEncryptUtil.h"
#include "platform/DesktopNativeApi.h"
#include "services/LoginCtrl.h"

#include <exception>

namespace {

Engine::FakeClock clock_{1'766'400'000'000, 0};
// Lives to the end of the process: the client's shutdown is not what this target looks at.
Engine::Runtime* runtime = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    const std::filesystem::path& root = PinvaleFuzz::ScratchFolder();
    runtime = new Engine::Runtime(
        Engine::RuntimeOptions{root / "data", std::filesystem::path(PINVALE_SOURCE_ASSETS), &clock_});
    Platform::DesktopSettings settings;
    settings.apiPrefix = "pinvale";
    settings.dataDir = root / "data";
    settings.packageName = "com.nuvotaro.pinvale";
    settings.versionName = "1.2.3";
    settings.versionCode = 7;
    settings.networkOverride = "wifi";
    settings.facts.root = root / "machine";
    settings.facts.getEnv = [](const char*) -> const char* { return nullptr; };
    Platform::DesktopNativeApi::Install(settings, Platform::DesktopNativeApi::SceneSink()).AttachTo(*runtime);
    // Nothing listens on the discard port of the loopback address.
    ProjectApp::AppInfoRedirection::ServerUrlOverride = "ws://127.0.0.1:9/8056/";
    ProjectApp::AppProjectInfo::SettingsPath.clear();
    ProjectApp::MainLauncher::Main();
    runtime->Step(0.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProjectApp::LoginCtrl& login = *ProjectApp::LoginCtrl::Instance;
    login.isWss = true;
    login.isDelayLogin = false;
    Quillon::WSNetMgr::Instance().ReceiveProtoMsg(std::string(PinvaleFuzz::Text(data, size)));
    runtime->Step(0.0f);

    for (const auto& entry : std::filesystem::directory_iterator(PinvaleFuzz::ScratchFolder()))
        if (entry.path().filename() != "data" && entry.path().filename() != "machine")
            PinvaleFuzz::Fail("a file was written outside the data folder");

    Engine::KeyValueStore& store = runtime->Store();
    if (store.HasKey(ProjectApp::LoginCtrl::LocalUidKey)) {
        std::string uid;
        try {
            uid = ProjectApp::Protocol::AESEncryptUtil::DecryptFromBase64(
                store.GetString(ProjectApp::LoginCtrl::LocalUidKey));
        } catch (const std::exception&) {
            PinvaleFuzz::Fail("the stored uid cannot be read back");
        }
        if (!ProjectApp::LoginCtrl::IsValidUid(uid))
            PinvaleFuzz::Fail("a uid that no login may send was stored");
    }
    return 0;
}
