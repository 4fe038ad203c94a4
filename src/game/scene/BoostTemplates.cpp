/*
 * Builds the boost part of the HUD in code: the offer badges, the plates of running periods, the
 * double-money button, two reward windows and the bursts over the bonus window. The helpers create
 * scene objects and hand pointers to their changing parts back through reference parameters, which
 * fill the fields of the Interface. From then on the Interface shows, hides and updates them, and
 * clicks come back to it through lambdas that hold it by reference, so it must outlive the
 * buttons. Nearly everything that depends on the state of play is built complete and then switched
 * off.
 */
#include <memory>
#include <string>

#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/GameTuning.h"
#include "game/scene/IconBesideText.h"
#include "game/scene/SceneParts.h"
#include "gameplay/RushFloorFlame.h"
#include "ui/Interface.h"
#include "ui/UpgradeButton.h"
#include "ui/ads/AdsButton.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;
using Engine::AnimationClip;
using Engine::AnimProperty;

namespace {

// Anchors as fractions of the parent, with y growing upward. From the right or top edge an inward
// offset is therefore negative, which is why the tuning distances below are negated.
constexpr Engine::Vector2 Right{1, 0.5f}, TopRight{1, 1};

// Scales both axes alike from low to high and back. The first and last keys are equal, so the
// repeat has no jump: with 1.0, 1.1 and 0.8 s it peaks at 0.4 s and is back at 1.0 at 0.8 s.
std::shared_ptr<AnimationClip> Pulse(const char* name, float low, float high, float time) {
    auto clip = std::make_shared<AnimationClip>(name, time, true);
    clip->Curve("", AnimProperty::ScaleX, {{0, low}, {time / 2, high}, {time, low}});
    clip->Curve("", AnimProperty::ScaleY, {{0, low}, {time / 2, high}, {time, low}});
    return clip;
}

// Writes scale 1 on both axes instead of animating nothing, so a badge that leaves its pulse
// halfway returns to its normal size.
std::shared_ptr<AnimationClip> Still(const char* name) {
    auto clip = std::make_shared<AnimationClip>(name, 0.1f);
    clip->Curve("", AnimProperty::ScaleX, {{0, 1}});
    clip->Curve("", AnimProperty::ScaleY, {{0, 1}});
    return clip;
}

// Turns an image into a button. The image has to be a raycast target, or presses would pass
// through it; the button lives on the image's own object, and the returned reference does not own
// it.
Engine::Button& Clickable(Engine::Image& image, std::function<void()> click) {
    image.raycastTarget = true;
    auto& button = image.GameObject().AddComponent<Engine::Button>();
    button.onClick.AddListener(std::move(click));
    return button;
}

// An offered boost: a badge with the bonus skittle on it and the countdown ring around it.
Engine::Button& OfferButton(Engine::Scene& scene, Engine::Transform& parent, const std::string& kind,
                            Engine::Vector2 position, Engine::Image*& ring, std::function<void()> pick) {
    Engine::Image& badge = UIImage(scene, kind + "Button", parent, "ui/badge_" + kind, Right, position);
    Engine::Image& timer = UIImage(scene, "Timer", badge.GetTransform(), "ui/offer_ring", Centre);
    timer.type = Engine::Image::Type::Filled;
    timer.fillMethod = Engine::Image::FillMethod::Radial360;
    timer.fillOrigin = 2;
    // The caller's pointer is set to the ring, so the countdown can be drawn by changing its fill
    // and not its size.
    ring = &timer;
    // The badge art uses the kind as it is, but the rush has no skittle of that name: "rush" takes
    // ui/badge_rush with the barrel picture, while "cup" uses its own name for both.
    const std::string skittle = kind == "rush" ? "barrel" : kind;
    Engine::Image& icon =
        UIImage(scene, "Icon", badge.GetTransform(), "skittle/" + skittle + "/intact", Centre, {0, 4});
    icon.GameObject().GetTransform().SetLocalScale({0.75f, 0.75f});
    // The animator sits on the badge, so the ring and the icon pulse with it: the icon's 0.75
    // scale reaches 0.825 at the peak.
    auto& animator = badge.GameObject().AddComponent<Engine::Animator>();
    animator.AddState("Pulse", Pulse("Pulse", 1.0f, 1.1f, 0.8f));
    animator.SetDefaultState("Pulse");
    Engine::Button& button = Clickable(badge, std::move(pick));
    // Switched off only once it is fully built; the offer appears when the HUD activates it.
    badge.GameObject().SetActive(false);
    return button;
}

// The plate of a running rush or bomb period: its skittle, a draining bar and the time left.
Engine::SceneObject& PeriodPlate(Engine::Scene& scene, Engine::Transform& parent, const std::string& kind,
                                 Engine::Vector2 position, Engine::Image*& fill, Engine::Label*& label) {
    Engine::Image& plate = UIImage(scene, kind + "TimerButton", parent, "ui/timer_plate", TopRight, position);
    // The kind is capitalised here, unlike in OfferButton, because it also begins the object's
    // name. The test is exact: "rush" in small letters would get the bomb picture.
    const std::string skittle = kind == "Rush" ? "barrel" : "bomb";
    Engine::Image& icon =
        UIImage(scene, "Icon", plate.GetTransform(), "skittle/" + skittle + "/intact", {0, 0.5f}, {40, 4});
    icon.GameObject().GetTransform().SetLocalScale({0.5f, 0.5f});
    Engine::Image& back = UIImage(scene, "Back", plate.GetTransform(), "ui/bar_back", Centre, {40, -22});
    back.Rect().size = {150, 18};
    Engine::Image& bar = UIImage(scene, "Fill", back.GetTransform(), "ui/bar_fill", Centre);
    // 6 smaller than the back each way, which leaves a rim of 3 all round. The bar drains through
    // its horizontal fill, so this size stays fixed.
    bar.Rect().size = {144, 12};
    bar.type = Engine::Image::Type::Filled;
    bar.fillMethod = Engine::Image::FillMethod::Horizontal;
    fill = &bar;
    label = &UILabel(scene, "Time", plate.GetTransform(), Centre, {160, 44}, {40, 12}, 36, TextLight);
    plate.GameObject().SetActive(false);
    // Returns the object and not a button: in spite of its name, the plate gets no click handler
    // and only shows the period.
    return plate.GameObject();
}

// The double-money button on the right: a pulsing badge, what it gives, and the time left.
// The button is a clear hit area; its first child carries the picture and the "On"/"Off" looks.
void BoostButton(Engine::Scene& scene, Engine::Transform& parent, Interface& hud) {
    // Under the cash pill on the right-hand side.
    Engine::UIRect& root =
        UIChild(scene, "Boost", parent, TopRight, {200, 200}, {-Tuning::BoostRight, -Tuning::BoostTop});
    // The hit area is separate from the picture, so the pulse of the badge does not change the
    // size of the area that takes the press.
    Engine::UIRect& area = UIChild(scene, "Button", root.GetTransform(), Centre, {180, 180});
    auto& hit = area.GameObject().AddComponent<Engine::Image>();
    hit.color = Engine::Color(0, 0, 0, 0);
    Engine::Image& badge = UIImage(scene, "Look", area.GetTransform(), "ui/badge_boost", Centre);
    auto& look = badge.GameObject().AddComponent<Engine::Animator>();
    // The state names are the contract with the code that switches the look. Off is the default,
    // so the badge rests until it is told otherwise.
    look.AddState("On", Pulse("On", 1.0f, 1.08f, 0.9f));
    look.AddState("Off", Still("Off"));
    look.SetDefaultState("Off");
    UIImage(scene, "Coin", badge.GetTransform(), "ui/coin_big", Centre, {-14, 10})
        .GameObject()
        .GetTransform()
        .SetLocalScale({0.7f, 0.7f});
    UILabel(scene, "Times", badge.GetTransform(), Centre, {120, 70}, {30, -30}, 54, TextLight).SetText("x2");
    // The button goes on the clear image, which still takes presses at zero alpha because
    // Clickable makes it a raycast target.
    hud.BoostButton = &Clickable(hit, [&hud] { hud.WatchAdForBoost(); });
    // The badge shows the button's state; the hit area, tinted as the button was added, is cleared.
    hud.BoostButton->targetGraphic = Engine::Handle<Engine::Graphic>(badge);
    hit.color = Engine::Color(0, 0, 0, 0);
    area.GameObject().AddComponent<UpgradeButton>().BonusMultButton = true;
    // On a plate like the timer's: the module floats over the lanes' buttons, whose texts would
    // otherwise run through it.
    Engine::Image& caption =
        UIImage(scene, "ForPlate", root.GetTransform(), "ui/timer_plate", Centre, {0, -112});
    caption.Rect().size = {250, 50};
    hud.BoostTimeLabel = &UILabel(scene, "For", caption.GetTransform(), Centre, {236, 44}, {}, 30, TextLight);
    Engine::Image& plate =
        UIImage(scene, "TimerPlate", root.GetTransform(), "ui/timer_plate", Centre, {0, -178});
    plate.Rect().size = {190, 64};
    hud.BoostTimer = &UILabel(scene, "Timer", plate.GetTransform(), Centre, {180, 56}, {}, 36, TextGold);
    // Only the timer's plate is hidden; the caption above it stays visible with the button.
    plate.GameObject().SetActive(false);
}

// Returns a recipe, not a flame: each call makes a new one under the given parent. The lambda
// captures nothing, so it can be stored and called long after the HUD is built. The sprite is
// ordered one above the floor, so it draws over it.
Engine::Template FloorFlame() {
    return [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& o = Child(scene, "rush_floor_flame", parent, {0, Tuning::FloorTop - 0.35f, 0});
        AddSprite(o, "fx/floor_flame", "Default", Tuning::FloorOrder + 1);
        o.AddComponent<RushFloorFlame>();
        return o;
    };
}

} // namespace

// The common layout of the bonus and offline-income windows, which differ in title, picture,
// amount label and the two actions. `amount` is set to the new label for the caller to write to;
// the callbacks are moved into the buttons, so this function keeps none of its arguments.
Engine::SceneObject& RewardWindow(Engine::Scene& scene, Engine::Transform& parent, const std::string& name,
                                  const SceneParts::Text& title, const std::string& art, float artScale,
                                  Engine::Label*& amount, std::function<void()> collect,
                                  std::function<void()> video) {
    const Modal modal = ModalPanel(scene, name, parent);
    Engine::Image& panel = modal.panel;
    Engine::Transform& p = panel.GetTransform();
    Translated(UILabel(scene, "Title", p, {0.5f, 1}, {820, 120}, {0, -66}, 64, TextLight), title);
    // Made before the picture at the same spot, so the rays lie behind it; swapping the two would
    // cover the picture.
    Engine::Image& rays = UIImage(scene, "Rays", p, "ui/cash_rays", Centre, {0, 190});
    rays.GameObject().GetTransform().SetLocalScale({0.62f, 0.62f});
    Engine::Image& picture = UIImage(scene, "Picture", p, art, Centre, {0, 190});
    picture.GameObject().GetTransform().SetLocalScale({artScale, artScale});
    Engine::UIRect& counter = UIChild(scene, "Amount", p, Centre, {700, 130}, {0, -40});
    auto& pop = counter.GameObject().AddComponent<Engine::Animator>();
    // A short bump: the amount starts 8% too large and is back at scale 1 after 0.05 s, so a
    // finished play leaves no leftover size. It scales the whole counter, coin included.
    auto add = std::make_shared<AnimationClip>("Add", 0.05f);
    add->Curve("", AnimProperty::ScaleX, {{0, 1.08f}, {0.05f, 1}});
    add->Curve("", AnimProperty::ScaleY, {{0, 1.08f}, {0.05f, 1}});
    pop.AddState("Add", add);
    Engine::Image& coin = UIImage(scene, "Coin", counter.GetTransform(), "ui/coin_big", Centre);
    amount = &UILabel(scene, "Value", counter.GetTransform(), Centre, {560, 120}, {}, 84, TextAmber);
    // Coin and number are both created at the centre, where they would overlap; this component
    // gets both so that it can set them side by side. It needs the two pointers, so it comes after
    // they exist.
    auto& row = counter.GameObject().AddComponent<IconBesideText>();
    row.icon = &coin.Rect();
    row.label = amount;

    Engine::Image& triple = UIImage(scene, "Video", p, "ui/button_orange", Centre, {-170, -300});
    Engine::Button& videoButton = Clickable(triple, std::move(video));
    // Needs the button made just above, on the same object, so Clickable has to run first.
    triple.GameObject().AddComponent<AdsButton>().myButton = &videoButton;
    UIImage(scene, "Film", triple.GetTransform(), "ui/icon_video", {0, 0.5f}, {60, 4});
    UILabel(scene, "Text", triple.GetTransform(), Centre, {200, 90}, {30, 4}, 56, TextLight).SetText("x3");
    // Mirrors the video button at 170 either side of the centre. Collecting without a video has
    // its own callback, so the two choices never share a handler.
    Engine::Image& plain = UIImage(scene, "Collect", p, "ui/button_green", Centre, {170, -300});
    Clickable(plain, std::move(collect));
    Translated(UILabel(scene, "Text", plain.GetTransform(), Centre, {260, 90}, {0, 4}, 48, TextLight),
               {"collect", "Collect"});
    modal.window.SetActive(false);
    return modal.window;
}

// Call it when hud.LevelUpWindow is already set and has a parent: both are dereferenced without a
// test, to find the canvas for the reward windows. `view` is the parent of the bursts, which are
// world objects and not part of the canvas.
void AddBoosts(Interface& hud, Engine::Scene& scene, Engine::Transform& view) {
    Engine::Transform& r = hud.GetTransform();
    Engine::UIRect& screen = UIChild(scene, "RushScreen", r, Centre, {0, 0});
    // Stretch makes the zero size above irrelevant: the glow takes its extent from the HUD.
    screen.Stretch();
    // A glow over the lanes: their buttons stay in reach under it.
    auto& glow = screen.GameObject().AddComponent<Engine::Image>();
    glow.sprite = Art("ui/rush_screen");
    glow.raycastTarget = false;
    // First among its siblings, so the rest of the HUD draws over the glow.
    screen.GameObject().GetTransform().SetSiblingIndex(0);
    screen.GameObject().SetActive(false);
    hud.RushScreen = &screen.GameObject();
    // Stored as a template because flames are made during play; no flame exists after this call.
    hud.RushFloorFlameTemplate = FloorFlame();

    // The tuning value is measured from the top of the screen, but the offers are anchored to the
    // middle of the right edge, so it is turned into a height above the middle. For instance, a
    // design height of 1920 and a row 400 from the top would give 960 - 400 = 560.
    const float offerY = Engine::Display::kDesignHeight / 2.0f - Tuning::OfferRowTop;
    // One call fills two fields: the result is the button, and RushTimer is set inside through the
    // reference parameter. The bomb and cup offers work the same way, each in its own column of
    // the row.
    hud.RushButton = &OfferButton(scene, r, "rush", {-Tuning::OfferRight[0], offerY}, hud.RushTimer,
                                  [&hud] { hud.PickRushBarrel(); });
    hud.BombButton = &OfferButton(scene, r, "bomb", {-Tuning::OfferRight[1], offerY}, hud.BombTimer,
                                  [&hud] { hud.PickBombBonus(); });
    hud.BonusButton = &OfferButton(scene, r, "cup", {-Tuning::OfferRight[2], offerY}, hud.BonusTimer,
                                   [&hud] { hud.PickBonusCup(); });
    hud.RushTimerButton = &PeriodPlate(scene, r, "Rush", {-Tuning::PeriodPlateRight, -Tuning::RushPlateTop},
                                       hud.RushTimerImage, hud.RushTimerLabel);
    hud.BombTimerButton = &PeriodPlate(scene, r, "Bomb", {-Tuning::PeriodPlateRight, -Tuning::BombPlateTop},
                                       hud.BombTimerImage, hud.BombTimerLabel);
    BoostButton(scene, r, hud);

    // On the canvas of the HUD's windows, with the level-up window.
    Engine::Transform& windows = *hud.LevelUpWindow->GetTransform().Parent();
    hud.BonusWindow = &RewardWindow(
        scene, windows, "BonusWindow", {"bonus", "Bonus!"}, "skittle/cup/intact", 1.6f, hud.BonusValue,
        [&hud] { hud.CloseBonusWindow(); }, [&hud] { hud.WatchAdForBonusCoins(); });
    // Same layout as the bonus window, but with its own label and handlers, so the two can hold
    // different amounts at once.
    hud.OfflineEarning = &RewardWindow(
        scene, windows, "OfflineEarning", {"offline_income", "While you were away"}, "skittle/bowling/intact",
        1.6f, hud.OfflineEarningLabel, [&hud] { hud.CloseOfflineIncome(); },
        [&hud] { hud.WatchAdForOfflineIncome(); });
    hud.NotificationsTexts = {"notification_coins_ready", "notification_come_back", "notification_strike"};

    // Stars and confetti over the bonus window.
    for (int i = 0; i < 2; ++i) {
        // Two bursts, 2.5 to the left and right of the middle, the left with stars and the right
        // with confetti.
        Engine::SceneObject& o =
            Child(scene, "BonusBurst" + std::to_string(i), &view, {i == 0 ? -2.5f : 2.5f, 1.0f, 0});
        Engine::ParticleSettings s;
        s.duration = 1.6f;
        s.lifetimeMin = 1.0f;
        s.lifetimeMax = 1.6f;
        s.speedMin = 3.0f;
        s.speedMax = 6.5f;
        s.sizeMin = 0.2f;
        s.sizeMax = 0.35f;
        s.gravity = 5.0f;
        // One burst of 40 at the start. The cap of 80 leaves room for a second play's 40 while the
        // first ones, which live up to 1.6 s, are still in the air.
        s.bursts = {{0, 40}};
        // 75 and 105 lie 15 either side of 90, so the two bursts mirror each other; change them as
        // a pair.
        s.direction = i == 0 ? 75.0f : 105.0f;
        s.spread = 45;
        s.maxParticles = 80;
        auto& effect = o.AddComponent<Engine::ParticleEffect>(s);
        effect.sprite = Art(i == 0 ? "fx/star" : "fx/confetti_1");
        effect.sortingLayer = EffectsLayer;
        effect.sortingOrder = 50;
        // The HUD keeps a plain pointer to a component that belongs to the scene object, so the
        // object has to stay alive as long as the HUD may play the effect.
        hud.BonusEffects.push_back(&effect);
        o.SetActive(false);
    }
}

} // namespace ProjectApp::GameTemplates
