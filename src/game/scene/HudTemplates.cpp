/*
 * Builds the HUD's object tree in code and ties it to an Interface component. BuildHud makes the
 * root canvas and the Interface first, because the button clicks capture that Interface by
 * reference and it must still exist whenever one is pressed. Pointers to the labels, pictures and
 * buttons that change later are stored in the Interface as they are built. Fly labels and praise
 * are stored as templates and appear only when those are run. The windows go under a second
 * canvas, and the settings and quit windows are built closed.
 */
#include <functional>
#include <memory>
#include <string>

#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/Runtime.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/art/ArtCatalog.h"
#include "game/dev/DebugWindow.h"
#include "game/scene/ConnectionIndicator.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/GameTuning.h"
#include "game/scene/SceneParts.h"
#include "ui/BackButton.h"
#include "ui/FlyLabel.h"
#include "ui/Interface.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;
using Engine::AnimationClip;
using Engine::AnimProperty;

namespace {

// Anchors are fractions of the parent, with y = 1 at its top edge.
constexpr Engine::Vector2 TopLeft{0, 1}, TopRight{1, 1}, Top{0.5f, 1};

// Both axes get the same keys, so the object keeps its proportions while it pops. It starts at
// 0.3, reaches the peak at 40% of the time and settles at 1: with peak 1.15 and time 0.4 the keys
// fall at 0, 0.16 and 0.4 seconds.
std::shared_ptr<AnimationClip> ScalePop(const char* name, float peak, float time) {
    auto clip = std::make_shared<AnimationClip>(name, time);
    clip->Curve("", AnimProperty::ScaleX, {{0, 0.3f}, {time * 0.4f, peak}, {time, 1}});
    clip->Curve("", AnimProperty::ScaleY, {{0, 0.3f}, {time * 0.4f, peak}, {time, 1}});
    return clip;
}

// The returned function captures nothing, so it can be kept and run any number of times, each run
// making a new label. The parent is dereferenced, so it must not be null.
Engine::Template FlyLabelTemplate() {
    return [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::UIRect& rect =
            UIChild(scene, "fly_label", *parent, {0, 0}, {Tuning::FlyLabelWidth, Tuning::FlyLabelHeight});
        // With raycasts off for the whole group, a label in flight does not take presses meant for
        // what lies under it.
        rect.GameObject().AddComponent<Engine::GroupFader>().blocksRaycasts = false;
        auto& fly = rect.GameObject().AddComponent<FlyLabel>();
        fly.MoneyLabel =
            &UILabel(scene, "Money", rect.GetTransform(), Centre,
                     {Tuning::FlyLabelWidth, Tuning::FlyLabelHeight}, {}, Tuning::FlyLabelFont, TextGold);
        return rect.GameObject();
    };
}

// Like FlyLabelTemplate, this needs a parent that is not null. The parent should also have a size,
// since the anchor places the praise at 62% of its height. The state name chosen by the player of
// the animation sets the strength of the pop: "Perfect" goes further and lasts longer than
// "Normal".
Engine::Template PraiseTemplate() {
    return [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::UIRect& rect = UIChild(scene, "praise", *parent, {0.5f, 0.62f}, {900, 200});
        auto& animator = rect.GameObject().AddComponent<Engine::Animator>();
        animator.AddState("Normal", ScalePop("Normal", 1.15f, 0.4f));
        animator.AddState("Perfect", ScalePop("Perfect", 1.4f, 0.5f));
        UILabel(scene, "Text", rect.GetTransform(), Centre, {900, 200}, {}, Tuning::PraiseFont, TextGold);
        return rect.GameObject();
    };
}

// UIImage makes pictures that ignore the pointer, so the raycast target has to be switched on here
// or the button would get no presses. The button is returned so that a caller can go on setting it
// up, as SettingToggle does.
Engine::Button& Clickable(Engine::Image& image, std::function<void()> click) {
    image.raycastTarget = true;
    auto& button = image.GameObject().AddComponent<Engine::Button>();
    button.onClick.AddListener(std::move(click));
    return button;
}

// One switch of the settings window: a clear hit area over its "on" and "off" pictures, which the
// settings module shows and hides; the caption under it.
void SettingToggle(Engine::Scene& scene, Engine::Transform& parent, const std::string& kind,
                   const Text& caption, Engine::Vector2 position, Engine::SceneObject*& on,
                   Engine::SceneObject*& off, std::function<void()> flip) {
    // The kind names both the object and its art: "sound" gives "soundSwitch", "ui/sound_on" and
    // "ui/sound_off", so a new kind needs both pictures in the catalogue.
    Engine::UIRect& area = UIChild(scene, kind + "Switch", parent, Centre, {190, 190}, position);
    auto& hit = area.GameObject().AddComponent<Engine::Image>();
    // The target graphic is cleared because the image under this button is only a hit area; the
    // visible pictures are its children.
    Clickable(hit, std::move(flip)).targetGraphic = {};
    // Zero alpha hides the area, while the image stays in place as the raycast target.
    hit.color = Engine::Color(0, 0, 0, 0);
    // The parameters on and off are references to the caller's pointers, so these assignments fill
    // the Interface's fields directly. Nothing here decides which of the two is shown.
    on = &UIImage(scene, "On", area.GetTransform(), "ui/" + kind + "_on", Centre).GameObject();
    off = &UIImage(scene, "Off", area.GetTransform(), "ui/" + kind + "_off", Centre).GameObject();
    Translated(UILabel(scene, "Caption", area.GetTransform(), Centre, {300, 60}, {0, -130}, 44, TextDark),
               caption);
}

// Fills the Interface's switch and invite code fields on the way and returns the window closed.
// The cross, the OK button and the gear in BuildHud all call DrawSettings, so opening and closing
// go through one method.
Engine::SceneObject& SettingsWindow(Engine::Scene& scene, Engine::Transform& parent, Interface& hud) {
    const Modal modal = ModalPanel(scene, "SettingsWindow", parent);
    Engine::Transform& p = modal.panel.GetTransform();
    Translated(UILabel(scene, "Title", p, Top, {820, 120}, {0, -66}, 64, TextLight),
               {"settings", "Settings"});
    Engine::Image& close = UIImage(scene, "Close", p, "ui/close", TopRight, {-40, -40});
    Clickable(close, [&hud] { hud.DrawSettings(); });
    SettingToggle(scene, p, "sound", {"sound", "Sound"}, {-190, 150}, hud.SoundOnIndicator,
                  hud.SoundOffIndicator, [&hud] { hud.ChangeSound(); });
    SettingToggle(scene, p, "vibro", {"vibration", "Vibration"}, {190, 150}, hud.VibroOnIndicator,
                  hud.VibroOffIndicator, [&hud] { hud.ChangeVibro(); });
    // The code with its caption, both shown once there is a code.
    hud.InviteCodeMaskLabel = &UILabel(scene, "InviteCode", p, Centre, {700, 90}, {0, -240}, 68, TextAmber);
    // The caption is a child of the code's label, so switching that label's object on or off takes
    // the caption with it.
    Translated(UILabel(scene, "Caption", hud.InviteCodeMaskLabel->GetTransform(), Centre, {700, 60}, {0, 80},
                       40, TextDark),
               {"invite_code", "Your invite code"});
    hud.InviteCodeMaskLabel->GameObject().SetActive(false);
    Engine::Image& ok = UIImage(scene, "Ok", p, "ui/button_green", Centre, {0, -370});
    Clickable(ok, [&hud] { hud.DrawSettings(); });
    Translated(UILabel(scene, "Text", ok.GetTransform(), Centre, {260, 90}, {0, 4}, 52, TextLight),
               {"ok", "OK"});
    // Left active, the window's dimmed backdrop would cover the HUD and take the pointer from the
    // start.
    modal.window.SetActive(false);
    return modal.window;
}

// The back button's question when no window is open: quit, or stay (its "Close" is what the
// back button presses again).
Engine::SceneObject& QuitWindow(Engine::Scene& scene, Engine::Transform& parent) {
    const Modal modal = ModalPanel(scene, "QuitWindow", parent);
    // ModalPanel gives the panel the size of its picture. This replaces it, and the anchored
    // children below are placed against the new size.
    modal.panel.Rect().size = {820, 560};
    Engine::Transform& p = modal.panel.GetTransform();
    // On the panel's ribbon, its top eighth.
    Translated(UILabel(scene, "Title", p, Top, {700, 64}, {0, -36}, 48, TextLight), {"quit_title", "Quit"});
    Translated(UILabel(scene, "Question", p, Centre, {700, 100}, {0, 40}, 56, TextDark),
               {"quit_question", "Quit the game?"});
    // The click outlives this function, so it captures a pointer to the scene's object and not the
    // local modal.
    Engine::SceneObject* window = &modal.window;
    Engine::Image& quit = UIImage(scene, "QuitGame", p, "ui/button_green", Centre, {-180, -160});
    Clickable(quit, [] { Engine::Runtime::Current().RequestQuit(); });
    Translated(UILabel(scene, "Text", quit.GetTransform(), Centre, {260, 90}, {0, 4}, 52, TextLight),
               {"quit", "Quit"});
    Engine::Image& stay = UIImage(scene, "Close", p, "ui/button_blue", Centre, {180, -160});
    // HideWindow needs only the window, which is why this function takes no Interface.
    Clickable(stay, [window] { Interface::HideWindow(*window); });
    Translated(UILabel(scene, "Text", stay.GetTransform(), Centre, {260, 90}, {0, 4}, 52, TextLight),
               {"cancel", "Cancel"});
    modal.window.SetActive(false);
    return modal.window;
}

} // namespace

// The context is moved into the Interface, so the parameter must not be used after that line. The
// returned reference is to a component of the "HUD" object and lives as long as that object.
Interface& BuildHud(Engine::Scene& scene, GameContextPtr context) {
    Engine::SceneObject& root = scene.CreateObject("HUD");
    root.AddComponent<Engine::UICanvas>().sortingOrder = 10;
    root.AddComponent<Engine::UIRect>().Stretch();
    Engine::Transform& r = root.GetTransform();
    Interface& hud = root.AddComponent<Interface>(std::move(context));

    Engine::UIRect& fly = UIChild(scene, "FlyLabels", r, Centre, {0, 0});
    fly.Stretch();
    hud.FlyLabelRoot = &fly.GetTransform();
    hud.FlyLabelTemplate = FlyLabelTemplate();
    Engine::UIRect& praise = UIChild(scene, "Praise", r, Centre, {0, 0});
    // UIChild made this rectangle with zero size. Stretched, it gives the praise template a full
    // area in which its 62% height means something.
    praise.Stretch();
    hud.PraiseLabelsRoot = &praise.GetTransform();
    hud.PraiseLabelTemplate = PraiseTemplate();

    Engine::Image& bar = UIImage(scene, "TopBar", r, "ui/top_bar", Top);
    // With the pivot on its top edge the bar hangs down from the top of the screen; with a centred
    // one half of it would stand above.
    bar.Rect().pivot = {0.5f, 1};
    Engine::Transform& b = bar.GetTransform();
    UIImage(scene, "Coin", b, "ui/coin_big", TopLeft, {90, -80});
    hud.GameRoundedCoins =
        &UILabel(scene, "Coins", b, TopLeft, {380, 84}, {350, -64}, Tuning::CoinFont, TextGold);
    hud.GameRoundedCoins->alignment = Engine::HorizontalAlign::Left;
    hud.GameClearCoins =
        &UILabel(scene, "ClearCoins", b, TopLeft, {380, 40}, {350, -130}, Tuning::ClearCoinFont, TextLight);
    hud.GameClearCoins->alignment = Engine::HorizontalAlign::Left;

    Engine::Image& back = UIImage(scene, "LevelBar", b, "ui/bar_back", TopRight, {-300, -58});
    back.Rect().size = {440, 50};
    Engine::Image& fill = UIImage(scene, "Fill", back.GetTransform(), "ui/bar_fill", Centre);
    // The bar behind is 440 by 50, so this leaves a rim of 4 pixels on every side.
    fill.Rect().size = {432, 42};
    fill.type = Engine::Image::Type::Filled;
    fill.fillMethod = Engine::Image::FillMethod::Horizontal;
    // The fill shows this share of its width, from 0 to 1, so progress is changed by writing one
    // number and the size stays as it is.
    fill.fillAmount = 0;
    hud.GameLevelProgress = &fill;
    Engine::Image& star = UIImage(scene, "Star", back.GetTransform(), "ui/icon_star", {0, 0.5f}, {0, 2});
    star.GameObject().GetTransform().SetLocalScale({1.6f, 1.6f});
    // The number stands in the bar beside the star: drawn on the star, its ones merged with the
    // star's outline.
    hud.GameLevelLabel = &UILabel(scene, "Level", back.GetTransform(), {0, 0.5f}, {120, 44}, {122, -1},
                                  Tuning::LevelFont, TextLight);
    hud.GameLevelLabel->alignment = Engine::HorizontalAlign::Left;
    hud.GameLevelLabel->bold = true;

    Engine::Image& levelUp = UIImage(scene, "LevelUp", b, "ui/levelup_button", TopRight, {-300, -138});
    levelUp.Rect().size = {230, 80};
    levelUp.raycastTarget = true;
    auto& button = levelUp.GameObject().AddComponent<Engine::Button>();
    button.onClick.AddListener([&hud] { hud.ShowLevelUp(); });
    // The button starts disabled; the pointer kept in the Interface is the way to enable it.
    button.interactable = false;
    hud.GameLevelUp = &button;
    // The button draws its arrow on the left: the text keeps to the right of it.
    Translated(UILabel(scene, "Text", levelUp.GetTransform(), Centre, {150, 60}, {36, 0}, Tuning::LevelUpFont,
                       TextLight),
               {"level_up", "Level up!"});

    Engine::Image& dot = UIImage(scene, "Net", r, "ui/net_off", TopRight, {-30, -222});
    auto& indicator = dot.GameObject().AddComponent<ConnectionIndicator>();
    indicator.dot = &dot;
    // Both pictures are fetched now, so a missing one fails while the HUD is built and not at the
    // first change of connection.
    indicator.onSprite = Art("ui/net_on");
    indicator.offSprite = Art("ui/net_off");
    indicator.status =
        &UILabel(scene, "Status", dot.GetTransform(), {0, 0.5f}, {320, 40}, {-170, 0}, 28, TextLight);
    // The text lies to the left of the dot, so aligning it right keeps its end beside the dot
    // whatever its length.
    indicator.status->alignment = Engine::HorizontalAlign::Right;

    // The gear sits in the bar beside the level-up button, clear of the lanes and the side modules.
    Engine::Image& gear = UIImage(scene, "Settings", b, "ui/settings_button", TopRight, {-86, -132});
    gear.Rect().size = {96, 96};
    Clickable(gear, [&hud] { hud.DrawSettings(); });

    // The HUD's windows share a canvas over the cash pill and the side buttons, under the card
    // windows and the tutorial.
    Engine::SceneObject& windows = scene.CreateObject("[HudWindows]");
    // This object has no parent, so its canvas is separate from the HUD root's and is sorted by
    // its own order.
    windows.AddComponent<Engine::UICanvas>().sortingOrder = Tuning::HudWindowsOrder;
    windows.AddComponent<Engine::UIRect>().Stretch();
    Engine::Transform& w = windows.GetTransform();
    hud.LevelUpWindow = &RewardWindow(
        scene, w, "LevelUpWindow", {"level_up", "Level up!"}, "ui/icon_star", 2.5f, hud.LevelUpBonusLabel,
        [&hud] { hud.CloseLevelUp(); }, [&hud] { hud.WatchAdForLevelUp(); });
    hud.SettingsWindow = &SettingsWindow(scene, w, hud);
    // The back button's component sits on the HUD root because the quit window itself is inactive
    // while closed.
    root.AddComponent<BackButton>().quitWindow = &QuitWindow(scene, w);
    DebugWindow::Create(scene, r);
    return hud;
}

} // namespace ProjectApp::GameTemplates
