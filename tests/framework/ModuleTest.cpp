/*
 * Checks the life cycle of models, controllers and managers, and the local storage that models
 * use. Models and controllers come from Create, which runs their hooks, and are then owned by the
 * ModuleMgr registry until it disposes them. Managers are registered by reference with GlobalMgr,
 * which runs them through start and dispose in phases. Hooks append to a trace, so most checks
 * compare the whole call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/launch/App.h"
#include "framework/module/BaseCtrl.h"
#include "framework/module/BaseModel.h"
#include "framework/module/GlobalMgr.h"
#include "framework/module/ModuleMgr.h"
#include "net/protocol/JsonFields.h"

using namespace FrameworkTest;
using namespace Quillon;
using Engine::LogLevel;

namespace {

// Shared by all test models and controllers, with no note of which object made the call. It
// outlives each test, so it has to be cleared before a sequence is compared.
std::vector<std::string> g_calls;

class TestModel : public BaseModel {
protected:
    void OnInit() override { g_calls.push_back("OnInit"); }
    void OnDispose() override { g_calls.push_back("OnDispose"); }
    // Recorded to prove that it is absent from the trace of Reset().
    void OnReset() override { g_calls.push_back("OnReset"); }
    void AddListener() override { g_calls.push_back("AddListener"); }
    void RemoveListener() override { g_calls.push_back("RemoveListener"); }
};

struct Saved {
    int level = 0;
    std::string name;
    // The order of the names here is the order in the stored JSON: level, then name.
    PINVALE_JSON_FIELDS(level, name)
};

class TestCtrl : public BaseCtrl {
public:
    std::string tag = "set before the hooks";
    // Starts non-null, so a null found later proves that OnInit ran the lookup and got nothing.
    BaseModel* foundModel = reinterpret_cast<BaseModel*>(1);

protected:
    void OnInit() override {
        // The tag shows that the member initialisers have run before the hook. A hook called from
        // the base constructor could not reach this override at all.
        g_calls.push_back("OnInit:" + tag);
        // The lookup happens once, during creation, so the model must be registered before the
        // controller is created.
        foundModel = ModuleMgr::Instance().GetModel("InfoModel");
    }
    void OnDispose() override { g_calls.push_back("OnDispose"); }
    void AddListener() override { g_calls.push_back("AddListener"); }
    void RemoveListener() override { g_calls.push_back("RemoveListener"); }
    void AddServerListener() override { g_calls.push_back("AddServerListener"); }
    void RemoveServerListener() override { g_calls.push_back("RemoveServerListener"); }
};

class ModuleTest : public FrameworkFixture {
protected:
    ModuleTest() { g_calls.clear(); }
};

TEST_F(ModuleTest, HooksRunInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // Shared by the first three cases: one creates the model, the next resets it and the third
    // disposes it. They depend on running in this order.
    std::unique_ptr<TestModel> model;
    // A reset is a full dispose followed by a full start: the listeners go first and are added
    // again before OnInit. The controller construction case expects no dispose hooks, although its
    // controller is dropped at the end of the lambda.
    const std::vector<Case> cases = {
        {"model construction", [&] { model = BaseModel::Create<TestModel>(); }, {"AddListener", "OnInit"}},
        {"model reset never calls OnReset",
         [&] { model->Reset(); },
         {"RemoveListener", "OnDispose", "AddListener", "OnInit"}},
        {"model dispose", [&] { model->Dispose(); }, {"RemoveListener", "OnDispose"}},
        {"controller construction",
         [&] { auto c = BaseCtrl::Create<TestCtrl>(); },
         {"AddListener", "AddServerListener", "OnInit:set before the hooks"}},
        {"controller dispose",
         [&] { BaseCtrl::Create<TestCtrl>()->Dispose(); },
         {"AddListener", "AddServerListener", "OnInit:set before the hooks", "RemoveListener",
          "RemoveServerListener", "OnDispose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        c.act();
        EXPECT_EQ(g_calls, c.expected);
    }
}

TEST_F(ModuleTest, ControllerRegisteredBeforeItsModelFindsNone) {
    auto ctrl = BaseCtrl::Create<TestCtrl>();
    EXPECT_EQ(ctrl->foundModel, nullptr);
    EXPECT_TRUE(log_.Has(LogLevel::Error, "[ModuleManager]No Have This Model InfoModel"));

    ModuleMgr::Instance().AddModel("InfoModel", BaseModel::Create<TestModel>());
    // The first controller keeps its null. A new one is needed to see the model, because the
    // lookup is not repeated.
    auto later = BaseCtrl::Create<TestCtrl>();
    EXPECT_EQ(later->foundModel, ModuleMgr::Instance().GetModel("InfoModel"));
    EXPECT_EQ(ModuleMgr::Instance().GetCtrl("Nope"), nullptr);
    EXPECT_TRUE(log_.Has(LogLevel::Error, "[ModuleManager]No Have This Ctrl Nope"));
}

TEST_F(ModuleTest, RegistryDisposesModelsThenControllersInOrder) {
    ModuleMgr& mgr = ModuleMgr::Instance();
    mgr.AddModel("A", BaseModel::Create<TestModel>());
    mgr.AddModel("B", BaseModel::Create<TestModel>());
    // Adding under a name in use replaces the entry, so the count stays at two.
    BaseModel& replacement = mgr.AddModel("A", BaseModel::Create<TestModel>());
    EXPECT_EQ(mgr.GetModel("A"), &replacement);
    EXPECT_EQ(replacement.modelName, "A");
    EXPECT_EQ(mgr.ModelCount(), 2u);
    mgr.AddCtrl("C", BaseCtrl::Create<TestCtrl>());
    // Drops the hooks recorded while creating and replacing, leaving those of the disposal.
    g_calls.clear();
    mgr.DisposeAllModule();
    // Two pairs from the models, then three calls from the controller. The models write the same
    // strings, so this does not tell A from B.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"RemoveListener", "OnDispose", "RemoveListener", "OnDispose",
                                                 "RemoveListener", "RemoveServerListener", "OnDispose"}));
    EXPECT_EQ(mgr.ModelCount(), 0u);
    EXPECT_EQ(mgr.CtrlCount(), 0u);
}

TEST_F(ModuleTest, LocalStorageKeysAndRoundTrip) {
    ModuleMgr& mgr = ModuleMgr::Instance();
    BaseModel& model = mgr.AddModel("InfoModel", BaseModel::Create<TestModel>());
    App::UserInfo.userId = "42";
    // The key is "M_", the model name, "_" and the user id, built on first use.
    EXPECT_EQ(model.GetLocalStorageKey(), "M_InfoModel_42");
    App::UserInfo.userId = "43"; // cached once built
    EXPECT_EQ(model.GetLocalStorageKey(), "M_InfoModel_42");

    EXPECT_FALSE(model.HasLocalStorage());
    EXPECT_FALSE(model.ReadLocalStorage<Saved>().has_value());
    // An empty stored text is no data, not a parse failure.
    Rt().Store().SetString("M_InfoModel_42", "");
    EXPECT_FALSE(model.ReadLocalStorage<Saved>().has_value());
    EXPECT_TRUE(log_.Has(LogLevel::Log, "[PrefsUtil ReadObject]Key: M_InfoModel_42, Data Is Null"));
    model.WriteLocalStorage(Saved{3, "lane"});
    // Still stored under user 42, although the current user is 43, because the key was cached.
    EXPECT_EQ(Rt().Store().GetString("M_InfoModel_42"), R"({"level":3,"name":"lane"})");
    EXPECT_TRUE(log_.Has(LogLevel::Log,
                         "[PrefsUtil WriteObject]Key: M_InfoModel_42\n{\"level\":3,\"name\":\"lane\"}"));
    const std::optional<Saved> back = model.ReadLocalStorage<Saved>();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->name, "lane");

    model.SetCustomLocalStorageKey("x");
    // A custom key is the model name, "_" and the given text, without the user id. It points to
    // another entry, so the data saved above is not found.
    EXPECT_EQ(model.GetLocalStorageKey(), "InfoModel_x");
    EXPECT_FALSE(model.HasLocalStorage());
    // An emptied key is built again at the next use, now with user 43, so the delete below leaves
    // the entry of user 42 in place.
    model.localStorageKey.clear();
    model.DeleteLocalStorage(); // rebuilt with the current user: M_InfoModel_43
    EXPECT_TRUE(Rt().Store().HasKey("M_InfoModel_42"));
    // The user info is shared by the whole program, so it is emptied for the tests that follow.
    App::UserInfo.userId.clear();
}

// Records its hook calls into a shared trace; optionally fails in one hook.
class TraceMgr : public IMgr {
public:
    // Keeps a reference to the trace, which must outlive the manager. Managers sharing one trace
    // reveal their order relative to each other.
    TraceMgr(std::string name, std::vector<std::string>& trace, std::string failIn = {})
        : name_(std::move(name)), trace_(trace), failIn_(std::move(failIn)) {}
    void Init() override { Hit("Init"); }
    void StartUp() override { Hit("StartUp"); }
    void DisposeBefore() override { Hit("DisposeBefore"); }
    void Dispose() override { Hit("Dispose"); }

private:
    void Hit(const std::string& hook) {
        // Recorded before the possible throw, so a failing hook still shows up in the trace.
        trace_.push_back(name_ + "." + hook);
        if (hook == failIn_) throw std::runtime_error(name_ + " failed");
    }
    std::string name_;
    std::vector<std::string>& trace_;
    std::string failIn_;
};

TEST_F(ModuleTest, GlobalMgrStartsAndDisposesInListOrder) {
    std::vector<std::string> trace;
    TraceMgr a("a", trace), b("b", trace);
    GlobalMgr& global = GlobalMgr::Instance();
    global.AddMgr(a);
    global.AddMgr(b);
    global.AddMgr(a); // already there
    global.StartUp();
    global.DisposeAllMgr();
    // Each phase finishes for all managers before the next begins: both Init calls come before the
    // first StartUp, and both DisposeBefore calls before the first Dispose. Manager a appears once
    // per phase despite being added twice.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a.Init", "b.Init", "a.StartUp", "b.StartUp", "a.DisposeBefore",
                                        "b.DisposeBefore", "a.Dispose", "b.Dispose"}));
    EXPECT_TRUE(global.Managers().empty());
    global.Dispose();
    EXPECT_FALSE(GlobalMgr::HasInstance());
}

TEST_F(ModuleTest, FailingManagerStopsStartUp) {
    std::vector<std::string> trace;
    TraceMgr a("a", trace), bad("bad", trace, "Init"), c("c", trace);
    GlobalMgr& global = GlobalMgr::Instance();
    for (IMgr* m : std::initializer_list<IMgr*>{&a, &bad, &c})
        global.AddMgr(*m);
    EXPECT_THROW(global.StartUp(), std::runtime_error);
    // The error from the second Init leaves StartUp at once: c is not reached, and a does not get
    // its StartUp call.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Init", "bad.Init"}));
    EXPECT_TRUE(log_.Has(LogLevel::Log, "[GlobalMgr]StartUp Start"));
    EXPECT_FALSE(log_.Has(LogLevel::Log, "[GlobalMgr]StartUp End"));
    // The managers are locals of this test, so the global instance that refers to them must go
    // before they do.
    global.Dispose();
}

} // namespace
