#pragma once
// A component that writes every hook it receives into a shared journal as "<id>.<Hook>".
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace EngineTest {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnMessage(const std::string& name, const std::any&) override { Note(("OnMessage:" + name).c_str()); }

    std::function<void()> onUpdate;

private:
    void Note(const char* hook) { journal_.push_back(id_ + "." + hook); }
    Journal& journal_;
    std::string id_;
};

// Only Update: the scene keeps it off the other per-frame lists.
class Ticker : public Engine::Component {
public:
    explicit Ticker(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void Update() override { journal_.push_back(id_); }

private:
    Journal& journal_;
    std::string id_;
};

} // namespace EngineTest
