// The configuration document: the input is the tables' JSON text, sealed as the server delivers
// it and loaded through every registered table; the raw input also goes to the document codec.
// A document either loads or fails through the loader's error path, never worse.
#include "FuzzSupport.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "framework/config/ConfigDocumentCodec.h"
#include "framework/config/ConfigMgr.h"
#include "framework/config/ConfigVOVersion.h"
#include "framework/config/JsonConfigParser.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/PathConst.h"
#include "game/ConfigMgrRegister.h"
#include "net/protocol/EncryptConst.h"
#include "resources/ResMgr.h"
#include "resources/ResourcesLoader.h"

#include <exception>
#include <fstream>
#include <memory>

namespace {

// The same pair seals the document for each input and is handed to EncryptConst at start-up, so
// both uses have to change together.
constexpr const char* Key = "0123456789abcdef";
constexpr const char* Iv = "fedcba9876543210";
// Serves both as the file name stem and as ConfigServerVersion; the two must agree for the written
// document to be the one asked for.
constexpr const char* Version = "20990101000000";

std::unique_ptr<Engine::Runtime> runtime;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    const std::filesystem::path& root = PinvaleFuzz::ScratchFolder();
    std::filesystem::create_directories(root / "assets" / "Resources");
    runtime =
        std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{root / "data", root / "assets", nullptr});
    Quillon::ResourcesLoader::IsAppQuit = false;
    ProjectApp::Protocol::EncryptConst::Set(Key, Iv);
    Quillon::AppConst::ConfigInternalVersion = Quillon::ConfigVOVersion::InternalVersion;
    // Exit handlers run in reverse order of registration. ScratchFolder() registered its removal
    // above, so the runtime is destroyed while its data and assets folders still exist.
    std::atexit([] { runtime.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = PinvaleFuzz::Text(data, size);
    // The unsealed input goes straight to the decoder. A std::exception counts as a proper
    // rejection; a crash or any other exception type still ends the run.
    try {
        Quillon::ConfigDocumentCodec::Decode(text, Key, Iv);
    } catch (const std::exception&) {
    }

    const std::filesystem::path file = Quillon::PathConst::ConfigDir() + Version + ".bytes";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tables are parsed.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << Quillon::ConfigDocumentCodec::Encode(text, Key, Iv);
    Quillon::AppConst::ConfigServerVersion = Version;
    Quillon::JsonConfigParser::ResetAllConfigDict();
    ProjectApp::ConfigMgrRegister::AutoRegisterConfig();
    try {
        Quillon::ConfigMgr::Instance().ParseAllConfig();
    } catch (const std::exception&) {
    }
    // Reached after a failed parse too, since the singletons outlive one input and the next must
    // not depend on this one.
    Quillon::ConfigMgr::Instance().Dispose();
    Quillon::ResMgr::Instance().Dispose();
    Quillon::AppDispatcher::Instance().Clear();
    return 0;
}
