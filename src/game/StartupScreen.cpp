/*
 * Builds the start-up screen once, then keeps its single status line in step with the connection.
 * Create assembles a root that survives scene loads, with a background, pin, title and status
 * label under it. After that, Update polls the network manager's state, turns it into a line
 * through StatusText and touches the label only when the line differs. The Game_Start message sets
 * a flag that outranks the connection state; its listener lives from Awake to OnDestroy.
 */
#include "game/StartupScreen.h"

#include "appmsg/CtrlMsg.h"
#include "engine/Scene.h"
#include "engine/art/SpriteBaker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "net/WSNetMgr.h"

namespace ProjectApp {
namespace {

using Engine::Color;
using Engine::Art::Canvas;
using Engine::Art::Paint;
using Engine::Art::Path;

// Both anchors get the same point, so the rect's extent comes from size alone; y then shifts it
// from there, as with 180 for the pin and -380 for the status line.
Engine::UIRect& Child(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                      Engine::Vector2 anchor, Engine::Vector2 size, float y) {
    Engine::SceneObject& o = scene.CreateObject(name, &parent);
    auto& rect = o.AddComponent<Engine::UIRect>();
    rect.SetAnchors(anchor, anchor);
    rect.size = size;
    o.GetTransform().SetLocalPosition({0, y, 0});
    return rect;
}

// A white skittle with two red bands, the game's emblem.
Engine::SpritePtr PinSprite() {
    return Engine::Art::BakeSprite("StartupPin", 220, 520, [](Canvas& c) {
        // The path runs down the right side from (110, 20) to (110, 500) and back up the left.
        // Each left x is 220 minus its right partner, as 200 and 20 at the belly, so both sides
        // must be edited together.
        Path pin;
        pin.MoveTo(110, 20)
            .CubicTo(160, 20, 170, 90, 150, 150)
            .CubicTo(135, 200, 130, 230, 160, 300)
            .CubicTo(200, 390, 190, 500, 110, 500)
            .CubicTo(30, 500, 20, 390, 60, 300)
            .CubicTo(90, 230, 85, 200, 70, 150)
            .CubicTo(50, 90, 60, 20, 110, 20)
            .Close();
        c.Fill(pin, Paint::Linear({40, 0}, {180, 0}, Color(0.86f, 0.87f, 0.9f), Color(1, 1, 1)));
        c.FillRoundedRect(72, 165, 76, 16, 8, Color::FromBytes(210, 40, 50));
        c.FillRoundedRect(70, 195, 80, 16, 8, Color::FromBytes(210, 40, 50));
        // Drawn last so that the line lies over the fill and the bands.
        c.Outline(pin, 4, Color::FromBytes(60, 64, 80));
    });
}

} // namespace

StartupScreen& StartupScreen::Create(Engine::Scene& scene) {
    Engine::SceneObject& root = scene.CreateObject("[StartupScreen]");
    // It follows the connection through restarts, which rebuild everything else.
    scene.KeepAcrossLoads(root);
    root.AddComponent<Engine::UICanvas>();
    root.AddComponent<Engine::UIRect>().Stretch();
    auto& background = root.AddComponent<Engine::Image>();
    background.color = Color::FromBytes(24, 28, 40);
    background.raycastTarget = false;

    Engine::Transform& parent = root.GetTransform();
    auto& pin =
        Child(scene, "Pin", parent, {0.5f, 0.5f}, {220, 520}, 180).GameObject().AddComponent<Engine::Image>();
    pin.sprite = PinSprite();
    pin.raycastTarget = false;

    auto& title = Child(scene, "Title", parent, {0.5f, 0.5f}, {900, 160}, -220)
                      .GameObject()
                      .AddComponent<Engine::Label>();
    title.SetText("<b>Pinvale</b>");
    title.fontSize = 120;
    title.color = Color::FromBytes(250, 214, 90);

    StartupScreen& screen = root.AddComponent<StartupScreen>();
    screen.status = &Child(scene, "Status", parent, {0.5f, 0.5f}, {1000, 80}, -380)
                         .GameObject()
                         .AddComponent<Engine::Label>();
    screen.status->fontSize = 44;
    screen.status->color = Color::FromBytes(200, 206, 220);
    // Fills the label at once. The label has to be assigned by now, because Update records the
    // line in shown even without a label and would then skip the same line later.
    screen.Update();
    return screen;
}

std::string StartupScreen::StatusText(Quillon::WSNetState state, bool gameStarted) {
    using S = Quillon::WSNetState;
    if (gameStarted) return "Signed in. Welcome back to the lanes!";
    // There is no default case, so a compiler can warn when a new state is left out. None shares
    // the connecting line because Update passes it while no manager exists.
    switch (state) {
    case S::None:
    case S::Connecting:
        return "Connecting to the game server...";
    case S::Connected:
    case S::Logining:
        return "Signing in...";
    case S::RequestConfiging:
        return "Downloading the game settings...";
    case S::LoginSuccess:
        return "Signed in. Loading the game...";
    case S::NoNetwork:
        return "No network. Waiting for a connection...";
    case S::Closed:
    case S::NetworkException:
    case S::SendLoginError:
        return "Connection lost. Trying again...";
    case S::LoginFailed_MustDelay:
        return "The server is busy. Trying again shortly...";
    case S::LoginRefused:
        return "The server's sign-in answer was not valid. Trying again...";
    case S::NeedUpdate:
    case S::MustUpdate:
        return "A new version is needed. Please update the game.";
    case S::PreferencesParseError:
    case S::ConfigParseError:
        return "The server's data could not be read. Please restart the game.";
    }
    // Reached only by a value that no case names.
    return "Connecting to the game server...";
}

void StartupScreen::Awake() {
    Quillon::CtrlDispatcher::Instance().AddListener(CtrlMsg::Game_Start,
                                                    Quillon::MakeDelegate<&StartupScreen::OnGameStart>(this));
    // Lets OnDestroy remove the listener only if Awake has added it.
    listening = true;
}

void StartupScreen::OnDestroy() {
    if (listening)
        Quillon::CtrlDispatcher::Instance().RemoveListener(
            CtrlMsg::Game_Start, Quillon::MakeDelegate<&StartupScreen::OnGameStart>(this));
}

void StartupScreen::OnGameStart(const std::any&) {
    // Nothing in this class clears the flag, so later connection changes no longer alter the line.
    // The label itself follows at the next Update.
    gameStarted = true;
}

void StartupScreen::Update() {
    // The manager may not exist yet, so HasInstance is asked before Instance.
    const Quillon::WSNetState state =
        Quillon::WSNetMgr::HasInstance() ? Quillon::WSNetMgr::Instance().State() : Quillon::WSNetState::None;
    std::string text = StatusText(state, gameStarted);
    // Lines are compared rather than states, so a step from None to Connecting leaves the label
    // alone.
    if (text == shown) return;
    shown = std::move(text);
    if (status) status->SetText(shown);
}

} // namespace ProjectApp
