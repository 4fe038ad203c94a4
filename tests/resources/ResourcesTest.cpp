/*
 * Exercises the resource layer, from lookup to caches, against a real temporary folder and a live
 * runtime. The base fixture writes one text file, starts a runtime on that folder and collects the
 * log lines, so a test can tell a logged miss from a quiet mismatch of kind. Synchronous loads
 * deliver before the call returns, while asynchronous ones need the runtime to be stepped. The
 * managers are reached through shared instances, so the fixture disposes of them after each test.
 * A derived fixture adds a sprite and a template to the registry, and the last test checks pack
 * names without any fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/art/SpriteBaker.h"
#include "framework/Exceptions.h"
#include "resources/ABPakConst.h"
#include "resources/AssetLoader.h"
#include "resources/AssetRegistry.h"
#include "resources/DynamicAssetLoaderComponent.h"
#include "resources/ResMgr.h"
#include "resources/ResourcesLoader.h"
#include "resources/SpriteAsset.h"

namespace {

using namespace Quillon;

// Owns the folder, the runtime and the captured log for one test. Tests compare exact counts of
// log lines, so anything logged during set-up would count too.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pinvale-res-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable string; the
        // returned pointer refers to that same buffer and is copied into the path here.
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "assets" / "Resources" / "Data");
        std::ofstream(root / "assets" / "Resources" / "Data" / "hello.txt") << "hello";
        runtime = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{root / "data", root / "assets", nullptr});
        // A runtime's shutdown raises quit, which retires the loader for good; each test is a new run.
        ResourcesLoader::IsAppQuit = false;
        Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Warning);
        // The callback captures this and appends to lines, so the subscription must end before the
        // fixture's members are destroyed.
        token = Engine::EngineLog::Subscribe(
            [this](Engine::LogLevel, const std::string& text, const std::string&) { lines.push_back(text); });
    }
    // The order matters: the managers are disposed of while the runtime still exists, the runtime
    // goes while its log lines can still be received, and the folder is removed last, when the
    // runtime that was started on it is gone.
    ~ResourcesTest() override {
        ResMgr::Instance().Dispose();
        AssetRegistry::Instance().Dispose();
        runtime.reset();
        Engine::EngineLog::Unsubscribe(token);
        Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
        std::filesystem::remove_all(root);
    }
    const std::vector<std::string>& Lines() const { return lines; }
    // Counts only lines equal to the whole text, so a message with the same prefix but another
    // path is not included.
    int ErrorCount(const std::string& text) const {
        return static_cast<int>(std::ranges::count(Lines(), text));
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<std::string> lines;
    Engine::EngineLog::Token token = 0;
};

// The last argument selects the mode: true must fill the string before the call returns, false
// must leave it untouched until the runtime has been stepped. The callbacks write to locals by
// reference, so those locals must outlive the steps.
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
    // Starts as a real asset, so that finding null afterwards proves the callback overwrote it and
    // did not merely leave it alone.
    AssetPtr got = std::make_shared<TextAsset>("x", "x");
    ResMgr::Instance().LoadTypeAsset(
        "Data/absent", AssetKind::Generic, [&](const AssetPtr& a) { called = true, got = a; }, true);
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(ErrorCount("[ResourcesLoader]Load Asset Is Null:Data/absent"), 1);

    // The file exists but is text, so asking for a template gives null without a log line, while
    // the broader Object kind accepts it. The count of one below is still the error for the absent
    // path.
    EXPECT_EQ(ResMgr::Instance().SyncLoadTypeAsset("Data/hello", AssetKind::Template), nullptr);
    EXPECT_NE(ResMgr::Instance().SyncLoadTypeAsset("Data/hello", AssetKind::Object), nullptr);
    EXPECT_EQ(Lines().size(), 1u);
}

// Starts a load late in a frame and destroys the loader's object, which goes at the frame's end.
struct LoadThenDestroyLoader : Engine::Component {
    bool* delivered = nullptr;
    bool started = false;
    // Runs its work once; without the flag, later frames would start more loads and reach for the
    // loader again after it was destroyed.
    void LateUpdate() override {
        if (started) return;
        // The pointer is copied into the callback, so a late delivery would write to the test's
        // flag without going through this component.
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
    // Three frames leave room for a delivery after the one in which the loader is destroyed, so a
    // false flag means that the load was dropped and not just slow.
    for (int i = 0; i < 3; ++i)
        runtime->Step(0.02f);
    EXPECT_TRUE(driver.started);
    EXPECT_FALSE(delivered);
}

// LoadedPaths keeps duplicates: two loads of one path give two entries. Those loads put nothing in
// the shared cache, so ClearCache tries to remove the path twice and each try logs that nothing
// was there.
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
    // Adding under a key that is already cached keeps the first asset, so the text read back is
    // still \"hello\" and not \"other\".
    ResMgr::Instance().AddCache("Data/hello", std::make_shared<TextAsset>("Data/hello", "other"));
    EXPECT_EQ(ResMgr::Instance().GetInCache<TextAsset>("Data/hello")->Text(), "hello");
    // A load made after Release is no longer recorded by this loader.
    loader.Release();
    loader.LoadText("Data/hello", nullptr, true);
    EXPECT_TRUE(loader.LoadedPaths().empty());
    EXPECT_THROW(ResMgr::Instance().GetInCache("Data/absent"), KeyNotFoundException);
}

// The dynamic loader stores its assets in a cache apart from the ordinary one, so the same path
// can be present in one and absent in the other. A second load returns the same pointer and adds
// no path, which leaves one entry for ClearCache to undo.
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

    // Quitting the application makes the component let go of its loader, so code that runs after
    // quit has to ask HasLoader first.
    runtime->GetApplication().RaiseQuit();
    EXPECT_FALSE(component.HasLoader());
}

// The game's kinds of registered art: a baked sprite (counting its bakes) and a template of a pin
// with a head; plus the packaged text of the fixture.
class RegisteredAssetsTest : public ResourcesTest {
protected:
    static constexpr const char* DotPath = "Sprite/test/dot";
    static constexpr const char* PinPath = "Prefab/test/pin";
    static constexpr const char* TextPath = "Data/hello";

    RegisteredAssetsTest() {
        AssetRegistry& registry = AssetRegistry::Instance();
        // The maker runs on demand, not at registration, and bakes counts its runs. It captures
        // this, so it must not be called once the fixture is gone.
        registry.AddSprite(DotPath, [this] {
            ++bakes;
            return Engine::Art::BakeSprite("dot", 4, 4, [](Engine::Art::Canvas&) {});
        });
        registry.AddTemplate(PinPath,
                             [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
                                 Engine::SceneObject& pin = scene.CreateObject("Pin", parent);
                                 scene.CreateObject("Head", &pin.GetTransform());
                                 return pin;
                             });
    }
    // Looks at root objects only, so the Head under each pin is not counted, nor would a pin
    // created under a parent be.
    int PinCount() const {
        int n = 0;
        for (Engine::Transform* root : runtime->GetScene().Roots())
            n += root->Object().Name() == "Pin";
        return n;
    }

    int bakes = 0;
};

// Asks for each of the three paths as each kind. A mismatch must give null and log nothing, and
// only a template can be turned into a scene object.
TEST_F(RegisteredAssetsTest, EachKindReceivesOnlyItsOwnAssetQuietly) {
    struct Case {
        const char* path;
        bool sprite, blueprint, object, text;
    };
    const Case cases[] = {
        {DotPath, true, false, false, false},
        {PinPath, false, true, true, false},
        {TextPath, false, false, false, true},
    };
    AssetLoader& loader = ResMgr::Loader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(loader.SyncLoadSprite(c.path) != nullptr, c.sprite);
        EXPECT_EQ(loader.SyncLoadTemplate(c.path) != nullptr, c.blueprint);
        EXPECT_EQ(loader.SyncLoadText(c.path) != nullptr, c.text);
        // Taken after the template load and just before the object load, so the difference belongs
        // to that one call: the pin path goes from 0 to 1, and the text path then stays at 1.
        const int pins = PinCount();
        Engine::SceneObject* object = loader.SyncLoadSceneObject(c.path);
        EXPECT_EQ(object != nullptr, c.object);
        EXPECT_EQ(PinCount(), pins + (c.object ? 1 : 0));
        if (object) {
            EXPECT_NE(object->GetTransform().Find("Head"), nullptr);
        }
    }
    EXPECT_TRUE(Lines().empty());

    // The registry comes before the files, and a registered path that makes nothing is missing.
    AssetRegistry::Instance().AddSprite(TextPath, [] { return Engine::SpritePtr(); });
    EXPECT_EQ(loader.SyncLoadText(TextPath), nullptr);
    EXPECT_EQ(ErrorCount("[ResourcesLoader]Load Asset Is Null:Data/hello"), 1);
}

// The synchronous load bakes the sprite first, so the asynchronous one must deliver that same
// pointer and leave bakes at 1. The pin is not created when the load is requested but when it is
// delivered.
TEST_F(RegisteredAssetsTest, SpritesAreBakedOnceAndAsynchronousLoadsArriveOnALaterFrame) {
    Engine::SpritePtr sync = ResMgr::Instance().SyncLoadSprite(DotPath);
    Engine::SpritePtr async;
    Engine::SceneObject* pin = nullptr;
    ResMgr::Loader().LoadSprite(
        DotPath, [&](const Engine::SpritePtr& s) { async = s; }, false);
    ResMgr::Loader().LoadSceneObject(
        PinPath, [&](Engine::SceneObject* o) { pin = o; }, false);
    EXPECT_EQ(async, nullptr);
    EXPECT_EQ(PinCount(), 0);
    runtime->Step(0.02f);
    runtime->Step(0.02f);
    EXPECT_EQ(async, sync);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(PinCount(), 1);
    EXPECT_EQ(bakes, 1);
}

// The cache holds the template, not an object made from it. Two calls through the loader and one
// through the manager therefore make three separate pins.
TEST_F(RegisteredAssetsTest, CachedTemplatesMakeANewObjectEachTime) {
    AssetLoader& loader = ResMgr::Loader();
    Engine::SceneObject* first = loader.GetCacheSceneObject(PinPath);
    Engine::SceneObject* second = loader.GetCacheSceneObject(PinPath);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(ResMgr::Instance().HasCache(PinPath));
    EXPECT_NE(ResMgr::Instance().GetInCacheSceneObject(PinPath), nullptr);
    EXPECT_EQ(PinCount(), 3);

    // A cached asset that is no template makes nothing; an uncached path is the caller's error.
    ASSERT_NE(loader.GetCache<SpriteAsset>(DotPath, AssetKind::Sprite), nullptr);
    EXPECT_EQ(loader.GetCacheSceneObject(DotPath), nullptr);
    EXPECT_EQ(ResMgr::Instance().GetInCacheSceneObject(DotPath), nullptr);
    EXPECT_THROW(ResMgr::Instance().GetInCacheSceneObject("Prefab/test/absent"), KeyNotFoundException);
    EXPECT_EQ(PinCount(), 3);
}

// The registry keeps a copy of what it has made. Collecting drops copies that nobody else holds,
// while UnloadAssetObj drops the copy even if a caller still holds the asset, and the caller's
// pointer stays valid.
TEST_F(RegisteredAssetsTest, UnloadingDropsOnlyTheKeptCopy) {
    ResMgr& mgr = ResMgr::Instance();
    Engine::SpritePtr held = mgr.SyncLoadSprite(DotPath);
    ASSERT_NE(mgr.SyncLoadTemplate(PinPath), nullptr);
    // The template is held by no one; the sprite is drawn by someone.
    EXPECT_EQ(mgr.GCAssets(true), 1u);
    EXPECT_EQ(mgr.SyncLoadSprite(DotPath), held);
    EXPECT_EQ(bakes, 1);

    mgr.UnloadAssetObj(held);
    Engine::SpritePtr again = mgr.SyncLoadSprite(DotPath);
    // held keeps the first sprite alive, so the second bake cannot land on the same address and
    // the pointers really tell the two apart.
    EXPECT_NE(again, held);
    EXPECT_EQ(bakes, 2);
    // Both references have to go before collecting; again shares the registry's copy and would
    // keep it from being dropped.
    held.reset();
    again.reset();
    EXPECT_EQ(mgr.GCAssets(false), 1u);
    EXPECT_FALSE(AssetRegistry::Instance().IsLoaded(DotPath));

    // A registration made again (a restart's start-up) replaces the entry and what it had made.
    AssetPtr blueprint = mgr.SyncLoadTypeAsset(PinPath, AssetKind::Template);
    mgr.UnloadAssetObj(blueprint);
    EXPECT_FALSE(AssetRegistry::Instance().IsLoaded(PinPath));
    // Loads the old sprite first, so the check below shows that registering again also discards
    // the finished copy and not only its maker.
    mgr.SyncLoadSprite(DotPath);
    AssetRegistry::Instance().AddSprite(DotPath,
                                        [] { return Engine::Art::BakeSprite("dot2", 2, 2, [](auto&) {}); });
    EXPECT_EQ(mgr.SyncLoadSprite(DotPath)->Name(), "dot2");
}

// With the flag off the path is used as given. With it on, the path is looked up in pathMapDict
// first, so a path that loads normally but has no entry there is reported as missing.
TEST_F(RegisteredAssetsTest, DecryptLoadReadsTheHiddenNameWhenHiddenNamesAreInUse) {
    ResourcesLoader& loader = ResourcesLoader::Get();
    ResMgr& mgr = ResMgr::Instance();
    EXPECT_NE(loader.DecryptSyncLoad<SpriteAsset>(DotPath, AssetKind::Sprite), nullptr);

    mgr.IsUseEncryptTexture = true;
    mgr.textureDecryptABMap.pathMapDict["Texture/shown"] = DotPath;
    auto hidden = loader.DecryptSyncLoad<SpriteAsset>("Texture/shown", AssetKind::Sprite);
    ASSERT_NE(hidden, nullptr);
    // The mapped name leads to the same registered sprite, so both routes must share one baked
    // copy.
    EXPECT_EQ(hidden->Sprite(), mgr.SyncLoadSprite(DotPath));
    EXPECT_EQ(loader.DecryptSyncLoad(DotPath, AssetKind::Sprite), nullptr); // not in the map
    EXPECT_EQ(ErrorCount("[ResourcesLoader]Load Asset Is Null:" + std::string(DotPath)), 1);
}

TEST(ABPakUtil, PackNamesFollowTheFolderTable) {
    ABPakConst::Init();
    struct Case {
        const char* path;
        const char* pak;
    };
    // Folders follow different rules: some go to one shared pack, DynamicFont has a single pack
    // for everything below it, Atlas and Prefab use the folder without the last part
    // (Atlas/common/x gives Atlas/common.bytes), and Audio and Skeleton get a pack for each full
    // path.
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
