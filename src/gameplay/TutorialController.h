#pragma once
// The tutorial hints: an animated hand that points at the next thing to do and follows it every
// frame, and, the first time a hint with a text appears, a full-screen speech window that stops
// game time until the player closes it. Callers ask for hints freely; the controller keeps the
// view counters and decides whether a hint appears.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/localisation/Translator.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector.h"
#include "gameplay/GameplayEnums.h"
#include "gameplay/GameplayStructs.h"
#include "gameplay/SceneInstance.h"
#include "storage/SavedVariables.h"

namespace Engine {
class Animator;
class Transform;
class WindowStack;
} // namespace Engine

namespace ProjectApp {

class TutorialController : public Engine::Component, public SceneInstance<TutorialController> {
public:
    static constexpr const char* TypeName = "TutorialController";
    static constexpr const char* IdleState = "Idle";
    // The hints of the game, by monologue index.
    static constexpr int SwipeHint = 0, UpgradeHint = 1, LevelUpHint = 2, BuyLaneHint = 3, ScrollHint = 4;

    // The hand overlay; its states are named after the hand types, plus "Idle".
    Engine::Animator* TutorialWindow = nullptr;
    // Translation key of each hint's speech; an empty key means no speech.
    std::vector<std::string> AllMonologs;
    Engine::Transform* SwipeRoot = nullptr;
    Engine::Transform* TapRoot = nullptr;
    Engine::SceneObject* FullscreenWindow = nullptr;
    // The modal stack the speech window opens in (its shade keeps touches off the game).
    Engine::WindowStack* FullscreenStack = nullptr;
    // Left and right speaker.
    std::array<Storage::TutorialSidePreset, 2> SpeakerSides;
    std::unique_ptr<Tolvix::Saves::Variables::sbool> lastSideIsLeft;
    Storage::TutorialHandType LastTutorialHandType = Storage::TutorialHandType::Swipe;
    int lastMonologID = -1;
    std::optional<Engine::RoutineHandle> tutorialRoutine;
    std::array<int, 5> tutorialViewMaxCount = {1, 1, 2, 2, 1};
    // Whether the HUD's offline-income window is up: a hint waits for it. Handed in by the
    // scene's creation; none means there is no such window.
    std::function<bool()> OfflineIncomeShown;

    void Awake() override;
    void OnDestroy() override;

    // Asks for hint `MonologID` with a `Type` hand at `Point` moved by `Offset` (world units in
    // screen coordinates, design pixels otherwise).
    void ShowTutorial(Engine::Transform& Point, Engine::Vector3 Offset, int MonologID,
                      Storage::TutorialHandType Type, bool ScreenPoint);
    void HideTutorial(Storage::TutorialType Type, int MonologID = -1);
    bool AllTutorialsWatched() const;

    bool HintRunning() const;
    bool SpeechShown() const;
    static const char* HandStateName(Storage::TutorialHandType type);

private:
    Engine::Routine HintRoutine(Engine::Handle<Engine::SceneObject> point, Engine::Vector3 offset, int id,
                                Storage::TutorialHandType type, bool screenPoint);
    void StopHint();
    void OpenSpeech(int side, const std::string& key);
    void Follow(const Engine::Transform& point, Engine::Vector3 offset, bool screenPoint);
    std::string speechKey; // of the speech on screen
    int speechSide = 0;
    LanguageListener language;
};

} // namespace ProjectApp
