/*
 * Builds and runs the in-game developer window, with one panel of cheat commands and one for
 * trying out ads. Create makes a component under the HUD with a small opening button, and the
 * window itself as a separate root object that the component holds by handle and shows or hides.
 * Commands go through Do, which reports the outcome in a message line. Ad callbacks arrive through
 * an observer registered in Awake and removed in OnDestroy, and end up as lines in a short rolling
 * log. Update handles the Home key and keeps the ad status current while the window is open.
 */
#include "game/dev/DebugWindow.h"

#include <algorithm>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "channel/Channel.h"
#include "config/localisation/Translator.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/launch/AppConst.h"
#include "game/dev/DevCommands.h"
#include "game/dev/ScriptRunner.h"
#include "game/scene/GameTuning.h"
#include "game/scene/SceneParts.h"
#include "gameplay/GameController.h"
#include "gameplay/MapController.h"
#include "platform/VelmoraSdk.h"
#include "ui/ads/AdsController.h"

namespace ProjectApp {

using namespace SceneParts;

namespace {

// Object names carry no spaces, so that scripts can tap them by path.
void Action(Engine::Scene& scene, Engine::Transform& parent, const std::string& name, const std::string& text,
            Engine::Vector2 at, Engine::Vector2 size, std::function<void()> onClick) {
    // The object name is part of the path by which scripts and Create find the button, and its
    // label is called "Text" for each one, as in "Hotkeys/Text".
    Engine::Image& image = UIImage(scene, name, parent, "ui/button_blue", Centre, at);
    image.raycastTarget = true;
    image.GetComponent<Engine::UIRect>()->size = size;
    image.GameObject().AddComponent<Engine::Button>().onClick.AddListener(std::move(onClick));
    UILabel(scene, "Text", image.GetTransform(), Centre, {size.x - 30, size.y - 20}, {}, 38, TextLight)
        .SetText(text);
}

Engine::Transform& Panel(Engine::Scene& scene, Engine::Transform& window, const std::string& name,
                         const std::string& title, Engine::Vector2 size, Engine::Vector2 at) {
    Engine::Image& panel = UIImage(scene, name, window, "ui/panel", Centre, at);
    // The art is stretched to the given size and the ribbon with it, so the title is placed by a
    // share of the height: 58 px below the top for a height of 920, about 47 for 740.
    panel.Rect().size = size;
    // The title sits on the panel's ribbon, its top eighth.
    UILabel(scene, "Title", panel.GetTransform(), {0.5f, 1}, {800, 90}, {0, -size.y * 0.063f}, 56, TextLight)
        .SetText(title);
    return panel.GetTransform();
}

// Three buttons of 250 at x -270, 0 and 270 leave gaps of 20; two of 360 at -200 and 200 leave 40.
constexpr Engine::Vector2 Wide{360, 110}, Third{250, 110};

} // namespace

// The click handlers keep a plain pointer to the component, so it has to outlive both the opening
// button and the window. Callbacks that come from the ad side use a handle instead.
DebugWindow& DebugWindow::Create(Engine::Scene& scene, Engine::Transform& hud) {
    Engine::UIRect& root = UIChild(scene, "DebugWindow", hud, Centre, {0, 0});
    root.Stretch();
    DebugWindow& debug = root.GameObject().AddComponent<DebugWindow>();
    DebugWindow* self = &debug;

    // Shown once the channel says it is a debug one (Start).
    Engine::Image& open = UIImage(scene, "GMBtnGo", root.GetTransform(), "ui/button_small_grey", {0, 1},
                                  {Tuning::DevButtonX, -Tuning::DevButtonTop});
    open.GameObject().GetTransform().SetLocalScale({Tuning::DevButtonScale, Tuning::DevButtonScale});
    open.raycastTarget = true;
    open.GameObject().AddComponent<Engine::Button>().onClick.AddListener([self] { self->Toggle(); });
    UILabel(scene, "Text", open.GetTransform(), Centre, {200, 80}, {}, 40, TextLight).SetText("DEV");
    // Start switches this object on or off, so it must be set here before Start runs.
    debug.GMBtnGo = &open.GameObject();
    open.GameObject().SetActive(false);

    // A UI root of its own over the whole game, below the SDK's ads.
    Engine::SceneObject& window = scene.CreateObject(WindowName);
    window.AddComponent<Engine::UICanvas>().sortingOrder = WindowOrder;
    window.AddComponent<Engine::UIRect>().Stretch();
    window.AddComponent<Engine::Image>().color = Engine::Color(0, 0, 0, 0.55f);

    // The developer commands above, the ad SDK below (clear of the banner at the bottom).
    Engine::Transform& p = Panel(scene, window.GetTransform(), "Panel", "Developer", {900, 920}, {0, 475});
    // Do takes a plain function pointer, so the inner lambda must not capture anything; what a
    // command needs from the window, such as the lane, it reads from the parameter.
    Action(scene, p, "AddLevels", "+10 levels", {-200, 260}, Wide, [self] {
        self->Do("levels added", [](DebugWindow&) { DevCommands::AddLevels(LevelsPerClick); });
    });
    Action(scene, p, "AddCoins", "+1e12 coins", {200, 260}, Wide, [self] {
        self->Do("coins added",
                 [](DebugWindow&) { DevCommands::AddCoins(Quillon::BigInteger(CoinsPerClick)); });
    });
    Action(scene, p, "UnlockLanes", "Unlock lanes", {-200, 140}, Wide,
           [self] { self->Do("lanes unlocked", [](DebugWindow&) { DevCommands::UnlockLanes(); }); });
    Action(scene, p, "Language", "Language", {200, 140}, Wide, [self] {
        // Two-way switch: Chinese goes to English, and whatever else is current goes to Chinese.
        self->Do("language switched", [](DebugWindow&) {
            DevCommands::Language(Translator::CurrentLanguage == Translator::LANG_zh ? Translator::LANG_en
                                                                                     : Translator::LANG_zh);
        });
    });
    Action(scene, p, "PreviousLane", "< lane", {-270, 20}, Third, [self] {
        self->lane = std::max(0, self->lane - 1);
        self->ShowLane();
    });
    debug.laneLabel = &UILabel(scene, "Lane", p, Centre, {260, 60}, {0, 20}, 40, TextDark);
    Action(scene, p, "NextLane", "lane >", {270, 20}, Third, [self] {
        // May step one past the last lane, because ShowLane brings the number back into range
        // before showing it. The lower end is held by the "< lane" button itself.
        ++self->lane;
        self->ShowLane();
    });
    Action(scene, p, "Speed", "Speed", {-270, -100}, Third, [self] {
        self->Do("upgraded",
                 [](DebugWindow& d) { DevCommands::Upgrade(d.lane, Storage::UpgradeType::Speed); });
    });
    Action(scene, p, "Reward", "Reward", {0, -100}, Third, [self] {
        self->Do("upgraded",
                 [](DebugWindow& d) { DevCommands::Upgrade(d.lane, Storage::UpgradeType::Reward); });
    });
    Action(scene, p, "Count", "Count", {270, -100}, Third, [self] {
        self->Do("upgraded",
                 [](DebugWindow& d) { DevCommands::Upgrade(d.lane, Storage::UpgradeType::Count); });
    });
    Action(scene, p, "ClearData", "Clear data", {-270, -220}, Third, [self] {
        self->Do("data cleared: start the game again", [](DebugWindow&) { DevCommands::ClearData(); });
    });
    Action(scene, p, "Hotkeys", "", {0, -220}, Third, [self] { self->SwitchHotkeys(); });
    // The button is created with an empty text; its label is looked up here so that ShowHotkeys
    // can write the current state into it.
    if (Engine::Transform* text = p.Find("Hotkeys/Text"))
        debug.hotkeysLabel = text->Object().GetComponent<Engine::Label>();
    Action(scene, p, "Close", "Close", {270, -220}, Third, [self] { self->Toggle(); });
    debug.message = &UILabel(scene, "Message", p, Centre, {800, 50}, {0, -330}, 30, TextDark);
    debug.message->SetText("Home opens and closes this window");

    Engine::Transform& a = Panel(scene, window.GetTransform(), "AdsPanel", "Ad SDK", {900, 740}, {0, -390});
    // This panel spans y -760 to -20 and the one above 15 to 935, so a taller panel has only 35 px
    // before the two meet.
    Action(scene, a, "ShowVideo", "Video", {-270, 180}, Third, [self] { self->ShowVideo(); });
    Action(scene, a, "ShowInterstitial", "Interstitial", {0, 180}, Third,
           [self] { self->ShowInterstitial(); });
    Action(scene, a, "ToggleBanner", "Banner", {270, 180}, Third, [self] { self->ToggleBanner(); });
    debug.adsStatus = &UILabel(scene, "Status", a, Centre, {800, 46}, {0, 95}, 30, TextDark);
    // The rows are 42 high and 44 apart, at 40, -4, -48 and so on. Their order in callbackRows
    // matters: AddLine puts the newest line into the first.
    for (std::size_t i = 0; i < CallbackLines; ++i) {
        Engine::Label& row = UILabel(scene, "Callback" + std::to_string(i), a, Centre, {800, 42},
                                     {0, 40 - 44.0f * static_cast<float>(i)}, 28, TextDark);
        row.alignment = Engine::HorizontalAlign::Left;
        row.autoSize = false;
        debug.callbackRows.push_back(&row);
    }

    debug.window = window.GetHandle();
    debug.ShowLane();
    debug.ShowHotkeys();
    // The window starts closed, after the labels have been given their first text.
    window.SetActive(false);
    return debug;
}

void DebugWindow::Awake() {
    // The SDK instance keeps the callback, so it gets a handle and not `this`; a note for a
    // component that is gone is dropped.
    Engine::Handle<DebugWindow> self(*this);
    observer =
        Platform::VelmoraSdk::Instance().AddCallbackObserver([self](const Platform::CallbackNote& note) {
            if (DebugWindow* debug = self.get()) debug->Heard(note);
        });
}

// Decides only about the button on screen. The Home key has a condition of its own in Available,
// so the window can be reachable by key where the button is hidden.
void DebugWindow::Start() {
    // The channel's own debug flag, not the channel type the build was packaged with.
    GMBtnGo->SetActive(Channel::Current && Channel::Current->debug());
}

void DebugWindow::OnDestroy() {
    Platform::VelmoraSdk::Instance().RemoveCallbackObserver(observer);
}

bool DebugWindow::IsOpen() const {
    return window.alive() && window->ActiveInHierarchy();
}

// Flips the window's own active flag, then refreshes the status at once if it is now visible, so
// no old text is shown on opening.
void DebugWindow::Toggle() {
    if (!window.alive()) return;
    window->SetActive(!window->ActiveSelf());
    if (IsOpen()) ShowAdsStatus();
}

bool DebugWindow::Available() {
    return Quillon::AppConst::ChannelType == QuillonPlugin::ChannelType::LocalDebug ||
           ScriptRunner::AnyRunning();
}

void DebugWindow::Update() {
    Engine::Media* media = Engine::Media::TryCurrent();
    // An open window can be closed with Home even where Available is false, since the button may
    // have opened it. Only opening by key needs Available.
    if (media && media->GetInput().GetKeyDown(Engine::Key::Home) && (IsOpen() || Available())) Toggle();
    // Ads finish loading while the window is open, so the status is read again on each update.
    if (IsOpen()) ShowAdsStatus();
}

void DebugWindow::SwitchHotkeys() {
    // Inverts the state in effect, as HotkeysOn reports it, and not the stored switch, so one
    // click always changes what the player gets.
    GameController::HotkeySwitch = !GameController::HotkeysOn();
    ShowHotkeys();
    if (message) message->SetText(GameController::HotkeysOn() ? "Space, Return, L act" : "hotkeys off");
}

void DebugWindow::ShowHotkeys() {
    if (hotkeysLabel) hotkeysLabel->SetText(GameController::HotkeysOn() ? "Hotkeys on" : "Hotkeys off");
}

// The lane is counted from 0 and shown from 1. With five lanes, stepping on from lane 4 gives 5,
// which is cut back to 4 and shown as "Lane 5". Without a map or with no levels there is no upper
// limit.
void DebugWindow::ShowLane() {
    if (MapController* map = MapController::Instance(); map && !map->AllLevels.empty())
        lane = std::min(lane, static_cast<int>(map->AllLevels.size()) - 1);
    if (laneLabel) laneLabel->SetText("Lane " + std::to_string(lane + 1));
}

// The success text is set only if the command returns normally. A std::exception is shown in its
// place and goes no further, so a failed command does not take the game down; other exception
// types pass through.
void DebugWindow::Do(const char* what, void (*command)(DebugWindow&)) {
    try {
        command(*this);
        if (message) message->SetText(what);
    } catch (const std::exception& e) {
        if (message) message->SetText(e.what());
    }
}

// The demonstration goes through the ads controller like the game does: the game pauses under the
// ad, and the reward callback runs only for a video watched to its end.
void DebugWindow::ShowVideo() {
    AdsController* ads = AdsController::Instance();
    // A missing controller and a video that is still loading give the same line in the log.
    if (!ads || !ads->RewardedVideoLoaded()) {
        AddLine("no rewarded video loaded");
        return;
    }
    // The ad ends at some later time, when this component may be gone, so the callback checks the
    // handle before it logs.
    Engine::Handle<DebugWindow> self(*this);
    ads->ShowRewardedVideo([self] {
        if (DebugWindow* debug = self.get()) debug->AddLine("reward callback ran");
    });
}

void DebugWindow::ShowInterstitial() {
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    Engine::Handle<DebugWindow> self(*this);
    // Unlike ShowVideo, this asks for the ad without checking that one is loaded.
    ads->ShowInterstitial([self] {
        if (DebugWindow* debug = self.get()) debug->AddLine("interstitial callback ran");
    });
}

void DebugWindow::ToggleBanner() {
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    // Goes by the SDK's state and not by a flag of its own, so a banner put up by the game is
    // taken down by the first click.
    if (Platform::VelmoraSdk::Instance().BannerShown()) {
        ads->HideBanner();
        AddLine("banner dismissed");
    } else {
        ads->ShowBanner();
        AddLine("banner shown");
    }
    ShowAdsStatus();
}

// Placement and detail are left out with their punctuation when empty: the full form is "callback
// (placement): detail", the shortest just "callback".
void DebugWindow::Heard(const Platform::CallbackNote& note) {
    std::string line = note.callback;
    if (!note.placement.empty()) line += " (" + note.placement + ")";
    if (!note.detail.empty()) line += ": " + note.detail;
    AddLine(line);
}

void DebugWindow::AddLine(const std::string& line) {
    // Notes can come in while no runtime exists; they are then stamped 0.0 and not dropped.
    const double now = Engine::Runtime::Exists() ? Engine::Time::Get().realtimeAsDouble : 0.0;
    callbacks.push_front(fmt::format("{:.1f} s  {}", now, line));
    // One line is added per call, so removing one is enough to hold the limit. The oldest is at
    // the back.
    if (callbacks.size() > CallbackLines) callbacks.pop_back();
    // All rows are rewritten because each line has moved down by one; rows without a line are
    // blanked.
    for (std::size_t i = 0; i < callbackRows.size(); ++i)
        callbackRows[i]->SetText(i < callbacks.size() ? callbacks[i] : std::string());
}

void DebugWindow::ShowAdsStatus() {
    if (!adsStatus) return;
    const AdsController* ads = AdsController::Instance();
    // "loading" also stands for a missing ads controller, so it does not prove that a request is
    // under way.
    const auto ready = [](bool loaded) { return loaded ? "ready" : "loading"; };
    adsStatus->SetText(fmt::format("video {}  ·  interstitial {}  ·  banner {}",
                                   ready(ads && ads->RewardedVideoLoaded()),
                                   ready(ads && ads->InterstitialLoaded()),
                                   Platform::VelmoraSdk::Instance().BannerShown() ? "on" : "off"));
}

} // namespace ProjectApp
