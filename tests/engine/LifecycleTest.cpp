#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Scene.h"

namespace EngineTest {
namespace {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_.push_back(id_ + "." + hook); }
    Journal& journal_;
    std::string id_;
};

using LifecycleTest = EngineFixture;

TEST_F(LifecycleTest, HooksRunInLifecycleOrder) {
    Journal j;
    auto& obj = Sc().CreateObject("A");
    auto& rec = obj.AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));

    j.clear();
    Rt().Step(0.02f);
    EXPECT_EQ(j, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    j.clear();
    rec.SetEnabled(false);
    Rt().Step(0.02f);
    rec.SetEnabled(true);
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnEnable"}));

    j.clear();
    Sc().Destroy(obj);
    EXPECT_TRUE(obj.GetHandle().alive());
    Rt().Step(0.02f);
    EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

} // namespace
} // namespace EngineTest
