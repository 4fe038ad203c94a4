#include "game/dev/DebugWindow.h"

#include <exception>
#include <string>

#include "config/localisation/Translator.h"
#include "engine/media/Media.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/launch/AppConst.h"
#include "game/dev/DevCommands.h"
#include "game/scene/SceneParts.h"
#include "gameplay/MapController.h"

namespace ProjectApp {

using namespace SceneParts;

namespace {

void Action(Engine::Scene& scene, Engine::Transform& parent, const std::string& text, Engine::Vector2 at,
            std::function<void()> onClick) {
    Engine::Image& image = UIImage(scene, text, parent, "ui/button_blue", Centre, at);
    image.raycastTarget = true;
    image.GetComponent<Engine::UIRect>()->size = {360, 110};
    image.GameObject().AddComponent<Engine::Button>().onClick.AddListener(std::move(onClick));
    UILabel(scene, "Text", image.GetTransform(), Centre, {330, 90}, {}, 38, TextLight).SetText(text);
}

} // namespace

DebugWindow& DebugWindow::Create(Engine::Scene& scene, Engine::Transform& hud) {
    Engine::UIRect& root = UIChild(scene, "DebugWindow", hud, Centre, {0, 0});
    root.Stretch();
    DebugWindow& debug = root.GameObject().AddComponent<DebugWindow>();
    DebugWindow* self = &debug;

    if (Quillon::AppConst::ChannelType == QuillonPlugin::ChannelType::LocalDebug) {
        Engine::Image& open = UIImage(scene, "GMBtnGo", root.GetTransform(), "ui/button_small_grey", {0, 1}, {130, -262});
        open.raycastTarget = true;
        open.GameObject().AddComponent<Engine::Button>().onClick.AddListener([self] { self->Toggle(); });
        UILabel(scene, "Text", open.GetTransform(), Centre, {200, 80}, {}, 40, TextLight).SetText("DEV");
    }

    Engine::UIRect& window = UIChild(scene, "Window", root.GetTransform(), Centre, {0, 0});
    window.Stretch();
    window.GameObject().AddComponent<Engine::Image>().color = Engine::Color(0, 0, 0, 0.55f);
    Engine::Image& panel = UIImage(scene, "Panel", window.GetTransform(), "ui/panel", Centre);
    Engine::Transform& p = panel.GetTransform();
    UILabel(scene, "Title", p, {0.5f, 1}, {800, 100}, {0, -90}, 64, TextDark).SetText("Developer");
    Action(scene, p, "+10 levels", {-200, 260}, [self] { self->Do("levels added", [](DebugWindow&) { DevCommands::AddLevels(LevelsPerClick); }); });
    Action(scene, p, "+1e12 coins", {200, 260}, [self] {
        self->Do("coins added", [](DebugWindow&) { DevCommands::AddCoins(Quillon::BigInteger(CoinsPerClick)); });
    });
    Action(scene, p, "Unlock lanes", {-200, 130}, [self] { self->Do("lanes unlocked", [](DebugWindow&) { DevCommands::UnlockLanes(); }); });
    Action(scene, p, "Language", {200, 130}, [self] {
        self->Do("language switched", [](DebugWindow&) {
            DevCommands::Language(Translator::CurrentLanguage == Translator::LANG_zh ? Translator::LANG_en
                                                                                      : Translator::LANG_zh);
        });
    });
    Action(scene, p, "< lane", {-200, 0}, [self] {
        self->lane = std::max(0, self->lane - 1);
        self->ShowLane();
    });
    Action(scene, p, "lane >", {200, 0}, [self] {
        ++self->lane;
        self->ShowLane();
    });
    debug.laneLabel = &UILabel(scene, "Lane", p, Centre, {300, 60}, {0, -80}, 40, TextDark);
    Action(scene, p, "Speed", {-270, -170}, [self] {
        self->Do("upgraded", [](DebugWindow& d) { DevCommands::Upgrade(d.lane, Storage::UpgradeType::Speed); });
    });
    Action(scene, p, "Reward", {0, -170}, [self] {
        self->Do("upgraded", [](DebugWindow& d) { DevCommands::Upgrade(d.lane, Storage::UpgradeType::Reward); });
    });
    Action(scene, p, "Count", {270, -170}, [self] {
        self->Do("upgraded", [](DebugWindow& d) { DevCommands::Upgrade(d.lane, Storage::UpgradeType::Count); });
    });
    Action(scene, p, "Clear data", {-200, -320}, [self] {
        self->Do("data cleared: start the game again", [](DebugWindow&) { DevCommands::ClearData(); });
    });
    Action(scene, p, "Close", {200, -320}, [self] { self->Toggle(); });
    debug.message = &UILabel(scene, "Message", p, {0.5f, 0}, {800, 50}, {0, 60}, 30, TextDark);
    debug.window = &window.GameObject();
    debug.ShowLane();
    window.GameObject().SetActive(false);
    return debug;
}

void DebugWindow::Toggle() {
    if (window) window->SetActive(!window->ActiveSelf());
}

void DebugWindow::Update() {
    Engine::Media* media = Engine::Media::TryCurrent();
    if (media && media->GetInput().GetKeyDown(Engine::Key::Home)) Toggle();
}

void DebugWindow::ShowLane() {
    if (MapController* map = MapController::Instance(); map && !map->AllLevels.empty())
        lane = std::min(lane, static_cast<int>(map->AllLevels.size()) - 1);
    if (laneLabel) laneLabel->SetText("Lane " + std::to_string(lane + 1));
}

void DebugWindow::Do(const char* what, void (*command)(DebugWindow&)) {
    try {
        command(*this);
        if (message) message->SetText(what);
    } catch (const std::exception& e) {
        if (message) message->SetText(e.what());
    }
}

} // namespace ProjectApp
