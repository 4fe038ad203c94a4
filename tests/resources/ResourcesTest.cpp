#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "framework/Exceptions.h"
#include "resources/ABPakConst.h"
#include "resources/AssetLoader.h"
#include "resources/DynamicAssetLoaderComponent.h"
#include "resources/ResMgr.h"
#include "resources/ResourcesLoader.h"

namespace {

using namespace Quillon;

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pinvale-res-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "assets" / "Resources" / "Data");
        std::ofstream(root / "assets" / "Resources" / "Data" / "hello.txt") << "hello";
        runtime = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{root / "data", root / "assets", nullptr});
        // A runtime's shutdown raises quit, which retires the loader for good; each test is a new run.
        ResourcesLoader::IsAppQuit = false;
        Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Warning);
        token = Engine::EngineLog::Subscribe(
            [this](Engine::LogLevel, const std::string& text, const std::string&) { lines.push_back(text); });
    }
    ~ResourcesTest() override {
        ResMgr::Instance().Dispose();
        runtime.reset();
        Engine::EngineLog::Unsubscribe(token);
        Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
        std::filesystem::remove_all(root);
    }
    const std::vector<std::string>& Lines() const { return lines; }
    int ErrorCount(const std::string& text) const {
        return static_cast<int>(std::ranges::count(Lines(), text));
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<std::string> lines;
    Engine::EngineLog::Token token = 0;
};

TEST_F(ResourcesTest, SynchronousTextArrivesBeforeReturnAsynchronousOnALaterFrame) {
    std::string sync;
    ResMgr::Loader().LoadText(
        "Data/hello", [&](const TextAssetPtr& t) { sync = t ? t->Text() : "none"; }, true);
    EXPECT_EQ(sync, "hello");

    std::string async;
    ResMgr::Loader().LoadText(
        "Data/hello", [&](const TextAssetPtr& t) { async = t ? t->Text() : "none"; }, false);
    EXPECT_EQ(async, "");
    runtime->Step(0.02f);
    runtime->Step(0.02f);
    EXPECT_EQ(async, "hello");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ResourcesTest, MissingAssetLogsAndDeliversNoneAnotherKindDeliversNoneQuietly) {
    bool called = false;
    AssetPtr got = std::make_shared<TextAsset>("x", "x");
    ResMgr::Instance().Load(
        "Data/absent", AssetKind::Generic, [&](const AssetPtr& a) { called = true, got = a; }, true);
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(ErrorCount("[ResourcesLoader]Load Asset Is Null:Data/absent"), 1);

    EXPECT_EQ(ResMgr::Instance().SyncLoad("Data/hello", AssetKind::Template), nullptr);
    EXPECT_NE(ResMgr::Instance().SyncLoad("Data/hello", AssetKind::Object), nullptr);
    EXPECT_EQ(Lines().size(), 1u);
}

// Starts a load late in a frame and destroys the loader's object, which goes at the frame's end.
struct LoadThenDestroyLoader : Engine::Component {
    bool* delivered = nullptr;
    bool started = false;
    void LateUpdate() override {
        if (started) return;
        ResMgr::Instance().LoadText(
            "Data/hello", [d = delivered](const TextAssetPtr&) { *d = true; }, false);
        Engine::Destroy(ResourcesLoader::Get().GameObject());
        started = true;
    }
};

TEST_F(ResourcesTest, DestroyedLoaderNeverDeliversItsAsynchronousLoads) {
    bool delivered = false;
    auto& driver = runtime->GetScene().CreateObject("Driver").AddComponent<LoadThenDestroyLoader>();
    driver.delivered = &delivered;
    for (int i = 0; i < 3; ++i)
        runtime->Step(0.02f);
    EXPECT_TRUE(driver.started);
    EXPECT_FALSE(delivered);
}

TEST_F(ResourcesTest, LoaderRecordsEveryForwardedPathAndClearCacheRemovesEachOnce) {
    AssetLoader loader(ResMgr::Instance());
    loader.LoadText("Data/hello", nullptr, true);
    loader.LoadText("Data/hello", nullptr, true);
    EXPECT_EQ(loader.LoadedPaths().size(), 2u);
    loader.ClearCache();
    EXPECT_EQ(ErrorCount("[ResMgr]Del Cache Asset Is Null:Data/hello"), 2);

    // Through the cache: loaded once, then served without forwarding.
    auto cached = loader.GetCache<TextAsset>("Data/hello", AssetKind::Text);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(ResMgr::Instance().HasCache("Data/hello"));
    ResMgr::Instance().AddCache("Data/hello", std::make_shared<TextAsset>("Data/hello", "other"));
    EXPECT_EQ(ResMgr::Instance().GetInCache<TextAsset>("Data/hello")->Text(), "hello");
    loader.Release();
    loader.LoadText("Data/hello", nullptr, true);
    EXPECT_TRUE(loader.LoadedPaths().empty());
    EXPECT_THROW(ResMgr::Instance().GetInCache("Data/absent"), KeyNotFoundException);
}

TEST_F(ResourcesTest, DynamicLoaderServesAndKeepsItsOwnCache) {
    auto& object = runtime->GetScene().CreateObject("Panel");
    auto& component = object.AddComponent<DynamicAssetLoaderComponent>();
    DynamicAssetLoader& loader = component.Loader();
    auto first = loader.SyncLoadText("Data/hello");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ResMgr::Instance().HasDynamicCache("Data/hello"));
    EXPECT_FALSE(ResMgr::Instance().HasCache("Data/hello"));
    EXPECT_EQ(loader.SyncLoadText("Data/hello"), first); // served from the dynamic cache
    EXPECT_EQ(loader.LoadedPaths().size(), 1u);
    loader.ClearCache();
    EXPECT_FALSE(ResMgr::Instance().HasDynamicCache("Data/hello"));

    runtime->GetApplication().RaiseQuit();
    EXPECT_FALSE(component.HasLoader());
}

TEST(ABPakUtil, PackNamesFollowTheFolderTable) {
    ABPakConst::Init();
    struct Case {
        const char* path;
        const char* pak;
    };
    const Case cases[] = {
        {"Shader/ui/blur", "shared/staticshared.bytes"},
        {"StaticFont/dejavu", "shared/staticshared.bytes"},
        {"EffectLib/sparks", "shared/effectlibshared.bytes"},
        {"DynamicFont/cjk/a", "DynamicFont/DynamicFont.bytes"},
        {"Atlas/common/x", "Atlas/common.bytes"},
        {"Prefab/lane/lane01", "Prefab/lane.bytes"},
        {"Audio/bgm/a", "Audio/bgm/a.bytes"},
        {"Skeleton/thrower/idle", "Skeleton/thrower/idle.bytes"},
        {"Unknown/x", ""},
        {"noslash", ""},
    };
    ResMgr mgr;
    for (const auto& c : cases)
        EXPECT_EQ(mgr.GetABPakName(c.path), c.pak) << c.path;
    EXPECT_EQ(mgr.GetPakAndAssetName("Atlas/common/x").second, "x");
}

} // namespace
