/*
 * Builds the tutorial's interface and wires it into TutorialController: a canvas with the pointing
 * hands, and a second one with the full-screen speech window. The controller is created first
 * because both builders store pointers in it. The hand hints are states of one animator on
 * "Hands"; each state switches the Swipe and Tap roots on or off, and the hint clips move a hand
 * relative to its root. The speech window starts hidden and a tap on it calls HideTutorial on the
 * controller.
 */
#include <memory>
#include <string>

#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WindowStack.h"
#include "game/art/ArtCatalog.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/SceneParts.h"
#include "gameplay/TutorialController.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;
using Engine::AnimationClip;
using Engine::AnimProperty;
using Storage::TutorialHandType;

namespace {

// The speech window sits over the game's windows; the hands over the speech window, so a hint's
// hand stays visible above its dimmed screen.
constexpr int SpeechOrder = 80, HandsOrder = 85;
constexpr float SwipeReach = 250;  // design pixels either side of the target
constexpr float ScrollReach = 230; // above and below it
constexpr float TapLift = 50;      // the tapping hand's travel to the target

Engine::SceneObject& UIRoot(Engine::Scene& scene, const std::string& name, int order) {
    Engine::SceneObject& root = scene.CreateObject(name);
    root.AddComponent<Engine::UICanvas>().sortingOrder = order;
    root.AddComponent<Engine::UIRect>().Stretch();
    return root;
}

// The clips move, scale and turn the hand about its pivot, so the catalog's point, not the middle
// of the picture, is what meets the target. It also stays in place when TapInverse turns the hand
// by 180 degrees.
Engine::Image& Hand(Engine::Scene& scene, Engine::Transform& root) {
    Engine::Image& hand = UIImage(scene, "Hand", root, "ui/hand", Centre);
    hand.Rect().pivot = {ArtCatalog::kHandPivot.x, ArtCatalog::kHandPivot.y};
    return hand;
}

// Which root a state shows: the swipe root carries the swipe and scroll hands, the tap root both taps.
void Show(AnimationClip& clip, bool swipe, bool tap) {
    // Both roots are keyed each time, even the one that stays off, so that a new state also hides
    // what the state before it had shown.
    clip.Curve("Swipe", AnimProperty::Active, {{0, swipe ? 1.0f : 0.0f}});
    clip.Curve("Tap", AnimProperty::Active, {{0, tap ? 1.0f : 0.0f}});
}

// A looping drag along one axis, used for both swipe and scroll. The sign of reach sets the
// direction: swipe goes from -250 to 250 on X, while scroll passes -230 and so goes from 230 down
// to -230 on Y. The trail picture is shared too, and trailTurn lays it along the path.
std::shared_ptr<AnimationClip> Sweep(const char* name, AnimProperty along, AnimProperty across, float reach,
                                     float trailTurn) {
    const float t = 1.6f;
    auto clip = std::make_shared<AnimationClip>(name, t, true);
    Show(*clip, true, false);
    clip->Curve("Swipe/Hand", along, {{0, -reach}, {0.25f, -reach}, {1.1f, reach}, {t, reach}});
    // Swipe and scroll move the same hand on different axes, so each pins the other axis to 0;
    // otherwise an offset left by the previous state would remain.
    clip->Curve("Swipe/Hand", across, {{0, 0}});
    // The hand is fully visible before it starts moving at 0.25 and gone by 1.5, so its jump back
    // to the start when the clip loops at 1.6 is not seen.
    clip->Curve("Swipe/Hand", AnimProperty::Alpha, {{0, 0}, {0.15f, 1}, {1.2f, 1}, {1.5f, 0}});
    // The hand shrinks from 1.15 to 1 as if pressing down, stays so for the drag, and grows again
    // when lifted. It ends at the size it starts with, so the loop shows no jump.
    clip->Curve("Swipe/Hand", AnimProperty::ScaleX, {{0, 1.15f}, {0.25f, 1}, {1.1f, 1}, {1.3f, 1.15f}});
    clip->Curve("Swipe/Hand", AnimProperty::ScaleY, {{0, 1.15f}, {0.25f, 1}, {1.1f, 1}, {1.3f, 1.15f}});
    clip->Curve("Swipe/Trail", AnimProperty::Rotation, {{0, trailTurn}});
    clip->Curve("Swipe/Trail", AnimProperty::Alpha, {{0, 0.3f}, {0.3f, 0.3f}, {1.1f, 1}, {t, 0.3f}});
    return clip;
}

// A tap from below (Tap) or from above with the hand turned over (TapInverse).
std::shared_ptr<AnimationClip> Press(const char* name, bool fromAbove) {
    // The hand starts on the side it comes from: 50 below the target for Tap, 50 above for
    // TapInverse.
    const float t = 1.0f, lift = fromAbove ? TapLift : -TapLift;
    auto clip = std::make_shared<AnimationClip>(name, t, true);
    Show(*clip, false, true);
    clip->Curve("Tap/Hand", AnimProperty::Rotation, {{0, fromAbove ? 180.0f : 0.0f}});
    // Contact lasts from 0.35 to 0.55, and the scale curves below hold their smallest value, 0.88,
    // over the same span; keep these times together. The last key equals the first, so the loop is
    // seamless.
    clip->Curve("Tap/Hand", AnimProperty::PositionY, {{0, lift}, {0.35f, 0}, {0.55f, 0}, {t, lift}});
    clip->Curve("Tap/Hand", AnimProperty::ScaleX, {{0, 1}, {0.35f, 0.88f}, {0.55f, 0.88f}, {0.8f, 1}});
    clip->Curve("Tap/Hand", AnimProperty::ScaleY, {{0, 1}, {0.35f, 0.88f}, {0.55f, 0.88f}, {0.8f, 1}});
    // The ring begins to grow at 0.35, when the hand touches, and has faded to nothing at 0.9,
    // when it reaches full size. Its return to 0.2 at the loop is therefore invisible.
    clip->Curve("Tap/Ring", AnimProperty::ScaleX, {{0, 0.2f}, {0.35f, 0.2f}, {0.9f, 1.3f}, {t, 1.3f}});
    clip->Curve("Tap/Ring", AnimProperty::ScaleY, {{0, 0.2f}, {0.35f, 0.2f}, {0.9f, 1.3f}, {t, 1.3f}});
    clip->Curve("Tap/Ring", AnimProperty::Alpha, {{0, 0}, {0.35f, 0.9f}, {0.9f, 0}, {t, 0}});
    return clip;
}

// The names given to the children are a contract with the clips: paths such as "Swipe/Hand" and
// "Tap/Ring" start from "Hands", where the animator sits. Renaming a child without its paths
// leaves the curves with nothing to move.
void BuildHands(Engine::Scene& scene, Engine::SceneObject& root, TutorialController& tutorial) {
    Engine::UIRect& hands = UIChild(scene, "Hands", root.GetTransform(), Centre, {0, 0});
    hands.Stretch();
    Engine::Transform& h = hands.GetTransform();
    Engine::UIRect& swipe = UIChild(scene, "Swipe", h, {0, 0}, {0, 0});
    UIImage(scene, "Trail", swipe.GetTransform(), "tutorial/trail", Centre);
    Hand(scene, swipe.GetTransform());
    Engine::UIRect& tap = UIChild(scene, "Tap", h, {0, 0}, {0, 0});
    UIImage(scene, "Ring", tap.GetTransform(), "tutorial/ring", Centre);
    Hand(scene, tap.GetTransform());
    // Both roots start off, which is also what the idle state sets.
    swipe.GameObject().SetActive(false);
    tap.GameObject().SetActive(false);

    auto& animator = hands.GameObject().AddComponent<Engine::Animator>();
    animator.unscaledTime = true; // the hand shows what to do while its speech window stops the game
    auto idle = std::make_shared<AnimationClip>(TutorialController::IdleState, 0.1f);
    Show(*idle, false, false);
    animator.AddState(TutorialController::IdleState, idle);
    // State names come from HandStateName, so that the controller and the animator agree on them;
    // the strings passed to Sweep and Press only name the clips.
    animator.AddState(TutorialController::HandStateName(TutorialHandType::Swipe),
                      Sweep("Swipe", AnimProperty::PositionX, AnimProperty::PositionY, SwipeReach, 0));
    // Scrolling down the stack brings the upper lanes in: the hand drags downwards.
    animator.AddState(TutorialController::HandStateName(TutorialHandType::Scroll),
                      Sweep("Scroll", AnimProperty::PositionY, AnimProperty::PositionX, -ScrollReach, -90));
    animator.AddState(TutorialController::HandStateName(TutorialHandType::Tap), Press("Tap", false));
    animator.AddState(TutorialController::HandStateName(TutorialHandType::TapInverse),
                      Press("TapInverse", true));
    animator.SetDefaultState(TutorialController::IdleState);

    tutorial.TutorialWindow = &animator;
    tutorial.SwipeRoot = &swipe.GetTransform();
    tutorial.TapRoot = &tap.GetTransform();
}

// One speaker: a cheering bowler at the side of the screen and a bubble leaning toward the
// middle, its tail at the speaker.
Storage::TutorialSidePreset Speaker(Engine::Scene& scene, Engine::Transform& window, bool left) {
    // The figure sits at side * 360 and the bubble at -side * 110, so the left speaker stands at
    // -360 with the bubble shifted to 110, toward the middle.
    const float side = left ? -1.0f : 1.0f;
    Engine::Image& figure =
        UIImage(scene, left ? "SpeakerLeft" : "SpeakerRight", window,
                left ? "thrower/1/win_0" : "thrower/0/win_0", {0.5f, 0.5f}, {side * 360, 160});
    figure.GetTransform().SetLocalScale({1.25f, 1.25f});
    Engine::Image& bubble =
        UIImage(scene, left ? "BubbleLeft" : "BubbleRight", window,
                left ? "tutorial/bubble_left" : "tutorial/bubble_right", {0.5f, 0.5f}, {-side * 110, 560});
    const float tail = 70;
    // The text area leaves out the 70 of the tail and another 70 of margin, and moves up by 35.
    // That leaves 35 free above the text and 35 between the text and the tail. The width leaves 55
    // at each side.
    Engine::Label& text =
        UILabel(scene, "Text", bubble.GetTransform(), Centre,
                {ArtCatalog::kBubbleSize.width - 110.0f, ArtCatalog::kBubbleSize.height - tail - 70},
                {0, tail / 2}, 50, TextDark);
    text.wrap = true;
    // Both parts stay hidden here; the returned preset gives the controller what it needs to show
    // one side and fill in its text.
    figure.GameObject().SetActive(false);
    bubble.GameObject().SetActive(false);
    return {figure.GameObject().GetHandle(), bubble.GameObject().GetHandle(), &text};
}

void BuildSpeech(Engine::Scene& scene, TutorialController& tutorial) {
    Engine::SceneObject& root = UIRoot(scene, "[TutorialSpeech]", SpeechOrder);
    auto& stack = root.AddComponent<Engine::WindowStack>();
    // The window is full-screen and dims the game itself.
    stack.shade = Engine::Color(0, 0, 0, 0);
    Engine::UIRect& window = UIChild(scene, "Speech", root.GetTransform(), Centre, {0, 0});
    window.Stretch();
    // The whole screen closes it: any tap means "got it".
    const Engine::Color dim(0.05f, 0.02f, 0.12f, 0.6f);
    auto& catcher = window.GameObject().AddComponent<Engine::Image>();
    catcher.color = dim;
    // The image fills the window and must accept raycasts, as it is what makes the button beside
    // it respond anywhere on the screen.
    catcher.raycastTarget = true;
    auto& close = window.GameObject().AddComponent<Engine::Button>();
    // All button states use the same colour, so the dimming does not flicker when the screen is
    // pressed.
    close.normalColor = close.pressedColor = close.disabledColor = dim;
    // The listener keeps a reference to the controller, which must therefore outlive this button.
    close.onClick.AddListener([&tutorial] { tutorial.HideTutorial(Storage::TutorialType::Fullscreen); });
    Engine::Transform& w = window.GetTransform();
    // The order matters to whoever indexes the list: 0 is the left speaker, 1 the right.
    tutorial.SpeakerSides = {Speaker(scene, w, true), Speaker(scene, w, false)};
    // The button picture gets no listener of its own; closing is left to the window's button.
    Engine::Image& ok = UIImage(scene, "Ok", w, "ui/button_green", Centre, {0, -190});
    Translated(UILabel(scene, "Text", ok.GetTransform(), Centre, {260, 90}, {}, 52, TextLight),
               {"tutorial_ok", "Got it!"});
    window.GameObject().SetActive(false);
    tutorial.FullscreenWindow = &window.GameObject();
    tutorial.FullscreenStack = &stack;
}

} // namespace

// The hands live on the controller's own canvas, while BuildSpeech makes a separate root, which
// allows the two their different sorting orders. The component belongs to its scene object, so the
// returned reference is good only while that object exists.
TutorialController& BuildTutorial(Engine::Scene& scene) {
    Engine::SceneObject& root = UIRoot(scene, TutorialController::TypeName, HandsOrder);
    TutorialController& tutorial = root.AddComponent<TutorialController>();
    BuildHands(scene, root, tutorial);
    BuildSpeech(scene, tutorial);
    tutorial.AllMonologs = {"tutorial_swipe", "tutorial_upgrade", "tutorial_level_up", "tutorial_buy_lane",
                            "tutorial_scroll"};
    return tutorial;
}

} // namespace ProjectApp::GameTemplates
