/*
 * Runs the hints: a request that passes its stored view limit replaces the running hint with a
 * routine that plays a hand animation and moves the hand to its target every frame. The first time
 * a hint with a text gets going, the routine also stops game time and opens a speech window.
 * HideTutorial ends the two separately: the Fullscreen type restores time and puts the speech
 * away, while other types stop the hand of one given hint. The routine handle and lastMonologID
 * together tell which hint is current.
 */
#include "gameplay/TutorialController.h"

#include <array>
#include <tuple>

#include "config/localisation/TranslatorTools.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WindowStack.h"
#include "framework/storage/PrefsUtil.h"
#include "storage/StorageKeys.h"

namespace ProjectApp {

using Storage::TutorialHandType;
using Storage::TutorialType;
using Tolvix::Saves::StorageKeys;

void TutorialController::Awake() {
    Become(*this);
    language.Listen([this] {
        // speechKey keeps its value after the window closes, so the window test is what keeps a
        // language change from rewriting a hidden speech.
        if (!SpeechShown() || speechKey.empty()) return;
        Storage::TutorialSidePreset& speaker = SpeakerSides.at(static_cast<std::size_t>(speechSide));
        if (speaker.Label) speaker.Label->SetText(TranslatorTools::GetTranslate(speechKey));
    });
    lastSideIsLeft = std::make_unique<Tolvix::Saves::Variables::sbool>(StorageKeys::LastSideIsLeft,
                                                                       StorageKeys::LastSideIsLeftDefault);
}

void TutorialController::OnDestroy() {
    Leave(*this);
}

const char* TutorialController::HandStateName(TutorialHandType type) {
    switch (type) {
    case TutorialHandType::Swipe:
        return "Swipe";
    case TutorialHandType::Tap:
        return "Tap";
    case TutorialHandType::TapInverse:
        return "TapInverse";
    case TutorialHandType::Scroll:
        return "Scroll";
    }
    // Reached only by a value outside the four hand types.
    return IdleState;
}

void TutorialController::ShowTutorial(Engine::Transform& Point, Engine::Vector3 Offset, int MonologID,
                                      TutorialHandType Type, bool ScreenPoint) {
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    // Asked on every coin change while a button is affordable: the keys are made once.
    static const auto viewsKeys = [] {
        std::array<std::string, std::tuple_size_v<decltype(TutorialController::tutorialViewMaxCount)>> keys;
        for (std::size_t hint = 0; hint < keys.size(); ++hint)
            keys[hint] = StorageKeys::TutorialViews(static_cast<int>(hint));
        return keys;
    }();
    // at() throws for an id outside the five hints, before any counter is touched.
    const std::string& viewsKey = viewsKeys.at(static_cast<std::size_t>(MonologID));
    const int views = store.GetInt(viewsKey, 0);
    // With a limit of 2, stored counts 0 and 1 let the hint through and 2 ends the call, so the
    // limit holds across sessions.
    if (views >= tutorialViewMaxCount.at(static_cast<std::size_t>(MonologID))) return;
    // Counted when asked for, even if the hint then waits for the offline-income window.
    store.SetInt(viewsKey, views + 1);
    // The old hint stops before the new one starts: StopHint resets lastMonologID and the handle,
    // which would otherwise wipe the new hint's values.
    if (HintRunning()) StopHint();
    // The target travels as a handle, not a reference, because it may be destroyed while the
    // routine waits or follows it.
    tutorialRoutine =
        StartRoutine(HintRoutine(Point.Object().GetHandle(), Offset, MonologID, Type, ScreenPoint));
}

bool TutorialController::HintRunning() const {
    return tutorialRoutine && GetScene().Routines().IsRunning(*tutorialRoutine);
}

bool TutorialController::SpeechShown() const {
    return FullscreenWindow && FullscreenWindow->ActiveInHierarchy();
}

void TutorialController::StopHint() {
    if (TutorialWindow) TutorialWindow->Play(IdleState);
    if (tutorialRoutine) StopRoutine(*tutorialRoutine);
    tutorialRoutine.reset();
    lastMonologID = -1;
}

void TutorialController::HideTutorial(TutorialType Type, int MonologID) {
    if (Type == TutorialType::Fullscreen) {
        // A speech window whose hint was replaced or stopped must still close, or game time
        // would stay stopped behind it.
        if (!HintRunning() && !SpeechShown()) return;
        Engine::Time::Get().timeScale = 1.0f;
        if (FullscreenWindow) {
            if (FullscreenStack)
                FullscreenStack->Hide(*FullscreenWindow);
            else
                FullscreenWindow->SetActive(false);
        }
        // Both speakers are put away, whichever one spoke.
        for (Storage::TutorialSidePreset& side : SpeakerSides) {
            if (side.Object.alive()) side.Object->SetActive(false);
            if (side.Monolog.alive()) side.Monolog->SetActive(false);
        }
        // The routine is left running, so the hand goes on pointing at its target after the speech
        // is closed.
        return;
    }
    // A hide for another id is ignored: a late call for hint 1 can't stop hint 2 once that has
    // taken over.
    if (!HintRunning() || MonologID != lastMonologID) return;
    StopHint();
}

bool TutorialController::AllTutorialsWatched() const {
    const Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    for (std::size_t i = 0; i < AllMonologs.size(); ++i)
        if (!store.HasKey(StorageKeys::FullscreenTutorialShowed(static_cast<int>(i)))) return false;
    return true;
}

Engine::Routine TutorialController::HintRoutine(Engine::Handle<Engine::SceneObject> point,
                                                Engine::Vector3 offset, int id, TutorialHandType type,
                                                bool screenPoint) {
    // Set before the wait, so HideTutorial can already cancel a hint that is still held back by
    // the income window.
    lastMonologID = id;
    // Speakers alternate: if the left one (index 0) spoke last, the right one (index 1) is chosen.
    // The stored flag flips only when a speech really opens.
    const int side = lastSideIsLeft->Value() ? 1 : 0;
    co_await Engine::WaitWhile([this] { return OfflineIncomeShown && OfflineIncomeShown(); });

    LastTutorialHandType = type;
    if (TutorialWindow) TutorialWindow->Play(HandStateName(type));
    const std::size_t index = static_cast<std::size_t>(id);
    const std::string key = index < AllMonologs.size() ? AllMonologs[index] : std::string();
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    const std::string showedKey = StorageKeys::FullscreenTutorialShowed(id);
    // The stored key makes each speech appear once, while the hand can come back until its view
    // limit is reached.
    if (!key.empty() && !store.HasKey(showedKey)) {
        store.SetInt(showedKey, 1);
        OpenSpeech(side, key);
        lastSideIsLeft->SetValue(!lastSideIsLeft->Value());
    }
    while (true) {
        // If the target is gone, the hand stays where it was last put and the loop runs on until
        // StopHint.
        if (point.alive()) Follow(point->GetTransform(), offset, screenPoint);
        co_await Engine::NextFrame();
    }
}

void TutorialController::OpenSpeech(int side, const std::string& key) {
    // Game time stays stopped until HideTutorial is called with the Fullscreen type.
    Engine::Time::Get().timeScale = 0.0f;
    Storage::TutorialSidePreset& speaker = SpeakerSides.at(static_cast<std::size_t>(side));
    if (speaker.Object.alive()) speaker.Object->SetActive(true);
    if (speaker.Monolog.alive()) speaker.Monolog->SetActive(true);
    if (speaker.Label) speaker.Label->SetText(TranslatorTools::GetTranslate(key));
    speechKey = key;
    speechSide = side;
    if (!FullscreenWindow) return;
    if (FullscreenStack)
        FullscreenStack->Open(*FullscreenWindow);
    else
        FullscreenWindow->SetActive(true);
}

void TutorialController::Follow(const Engine::Transform& point, Engine::Vector3 offset, bool screenPoint) {
    // A UI target's own position is already a screen point (design pixels); a world target's
    // goes through the camera.
    const Engine::UIRect* rect = point.Object().GetComponent<Engine::UIRect>();
    const Engine::Camera* camera = Engine::Camera::Main();
    Engine::Vector2 at;
    // The offset is subtracted, here in design pixels: a target at (500, 300) with offset (20,
    // -40) puts the hand at (480, 340).
    if (rect && !screenPoint) {
        const Engine::Vector2 p = rect->ScreenPosition();
        at = {p.x - offset.x, p.y - offset.y};
    } else {
        // Without a camera the hand keeps its last position.
        if (!camera) return;
        // With screenPoint set, a UI target is taken into the world first, so that the offset is
        // subtracted in world units before the result returns to the screen.
        const Engine::Vector3 world =
            rect ? camera->ScreenToWorldPoint(rect->ScreenPosition()) : point.Position();
        at = camera->WorldToScreenPoint(world - offset);
    }
    // Both hand roots move together, so the position is right whichever hand type is playing.
    for (Engine::Transform* root : {SwipeRoot, TapRoot})
        if (root)
            if (auto* hand = root->Object().GetComponent<Engine::UIRect>()) hand->SetScreenPosition(at);
}

} // namespace ProjectApp
