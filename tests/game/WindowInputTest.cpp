// The game in a real SDL window (SDL's dummy video driver), played through SDL's own event queue
// in window points: the mouse and fingers at several window shapes, the keyboard with a text field,
// the wheel, minimising, fullscreen and the window's remembered place.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/EventRouter.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"
#include "game/dev/DevCommands.h"
#include "gameplay/Ball.h"
#include "support/GameHarness.h"
#include "support/WindowEvents.h"
#include "ui/Interface.h"

namespace {

using Engine::Vector2;
using TestSupport::WindowEvents;

Vector2 Middle(const Engine::SceneObject& o) {
    const Engine::ScreenRect r = o.GetComponent<Engine::UIRect>()->Rect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Restores the developer hotkey switch a test sets.
struct HotkeySwitchGuard {
    std::optional<bool> saved = ProjectApp::GameController::HotkeySwitch;
    ~HotkeySwitchGuard() { ProjectApp::GameController::HotkeySwitch = saved; }
};

class WindowGame {
public:
    WindowGame(const std::string& name, int width, int height) : h(name), events(*h.layer, width, height) {
        h.Seconds(2); // the lanes are built and the first ball waits
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            h.Rt().Step(GameTest::GameHarness::Frame);
    }

    TestSupport::DummyVideo video; // first in, last out: the window closes before the driver goes
    GameTest::GameHarness h;
    WindowEvents events;
};

struct Shape {
    const char* name;
    int width, height;
    bool fingers;
};

class WindowShapes : public ::testing::TestWithParam<Shape> {};

// Lane 0's speed button pressed twice (it pays each time), then a swipe across lane 0 throws its
// ball: the default window, the design's own size, a wide window with bars at the sides and a
// tall one with bars above and below, by mouse and by finger.
TEST_P(WindowShapes, ButtonsAndSwipesLandWhereTheyAreDrawn) {
    const Shape shape = GetParam();
    WindowGame g(std::string("window-") + shape.name, shape.width, shape.height);
    WindowEvents& ev = g.events;
    ProjectApp::DevCommands::AddCoins(Quillon::BigInteger("1000000000"));
    ProjectApp::Level& lane = g.h.Lane(0);
    g.h.Show(0);
    Engine::SceneObject* speed = lane.FloorButtons->GetTransform().Find("Speed")->Object().GetHandle().get();
    ASSERT_NE(speed, nullptr);
    const auto press = [&](Vector2 at) {
        if (shape.fingers) {
            ev.Finger(SDL_FINGERDOWN, at);
            ev.Finger(SDL_FINGERUP, at);
        } else {
            ev.Button(SDL_MOUSEBUTTONDOWN, at);
            ev.Button(SDL_MOUSEBUTTONUP, at);
        }
        // A press starts the button's hold-to-repeat; the next press counts once that ended.
        g.h.Seconds(0.5f);
    };
    const int level = lane.SpeedUpgrade->Value();
    const Quillon::BigInteger coins = g.h.Game().Coins;
    press(Middle(*speed));
    EXPECT_EQ(lane.SpeedUpgrade->Value(), level + 1) << "the first press missed the speed button";
    const Quillon::BigInteger afterOne = g.h.Game().Coins;
    EXPECT_LT(afterOne, coins);
    press(Middle(*speed));
    EXPECT_EQ(lane.SpeedUpgrade->Value(), level + 2) << "the second press missed the speed button";
    EXPECT_LT(g.h.Game().Coins, afterOne);

    // Across the lane's throw zone, left to right, within a few frames.
    ProjectApp::Ball* ball = lane.MyBall.get();
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->myState, Storage::BallState::AtPoint);
    Engine::Transform* zone = lane.GetTransform().Find("ThrowZone");
    ASSERT_NE(zone, nullptr);
    const Engine::Vector3 w = zone->Position();
    const Engine::Vector2 mid = Engine::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
    const auto at = [&](float dx) { return Vector2{mid.x + dx, mid.y}; };
    if (shape.fingers)
        ev.Finger(SDL_FINGERDOWN, at(-300));
    else
        ev.Button(SDL_MOUSEBUTTONDOWN, at(-300));
    g.Frames(1);
    for (float dx : {-200.0f, -50.0f, 100.0f, 250.0f}) {
        if (shape.fingers)
            ev.Finger(SDL_FINGERMOTION, at(dx));
        else
            ev.Motion(at(dx));
        g.Frames(1);
    }
    if (shape.fingers)
        ev.Finger(SDL_FINGERUP, at(300));
    else
        ev.Button(SDL_MOUSEBUTTONUP, at(300));
    g.Frames(1);
    EXPECT_GT(lane.ballSpeed, 0) << "the swipe threw nothing";
    g.h.Seconds(0.5f);
    EXPECT_EQ(ball->myState, Storage::BallState::Throwed);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowShapes,
                         ::testing::Values(Shape{"default", 540, 960, false},
                                           Shape{"design", 1080, 1920, false},
                                           Shape{"wide", 1600, 900, false}, Shape{"tall", 600, 1300, false},
                                           Shape{"default-fingers", 540, 960, true},
                                           Shape{"wide-fingers", 1600, 900, true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

// A click on a bar beside the picture presses nothing, though the button's height is the same.
TEST(WindowInput, AClickOnTheBarsPressesNothing) {
    WindowGame g("window-bars", 1600, 900);
    ProjectApp::DevCommands::AddCoins(Quillon::BigInteger("1000000000"));
    ProjectApp::Level& lane = g.h.Lane(0);
    g.h.Show(0);
    Engine::SceneObject& speed = lane.FloorButtons->GetTransform().Find("Speed")->Object();
    const int level = lane.SpeedUpgrade->Value();
    // The left bar is (1600 - 1080 * 900 / 1920) / 2 = 546.9 points wide; its middle is far off.
    const Vector2 onBar{-400, Middle(speed).y};
    g.events.Button(SDL_MOUSEBUTTONDOWN, onBar);
    g.events.Button(SDL_MOUSEBUTTONUP, onBar);
    g.Frames(2);
    EXPECT_EQ(lane.SpeedUpgrade->Value(), level);
}

// A text field over the game owns the keyboard: an e-mail typed into it, with Space, Backspace and
// Return, changes the field alone although the developer hotkeys (L, Space, Return) are on.
TEST(WindowInput, AFocusedFieldOwnsTheKeyboardAndTheHotkeysActOnlyWhenOn) {
    HotkeySwitchGuard guard;
    ProjectApp::GameController::HotkeySwitch = true;
    WindowGame g("window-keyboard", 540, 960);
    Engine::Scene& scene = g.h.Rt().GetScene();
    Engine::SceneObject& canvas = scene.CreateObject("FieldCanvas");
    canvas.AddComponent<Engine::UICanvas>().sortingOrder = 95;
    canvas.AddComponent<Engine::UIRect>().Stretch();
    Engine::SceneObject& o = scene.CreateObject("Email", &canvas.GetTransform());
    auto& rect = o.AddComponent<Engine::UIRect>();
    rect.size = {700, 120};
    o.AddComponent<Engine::Image>().raycastTarget = true;
    auto& field = o.AddComponent<Engine::InputField>();
    g.Frames(1);

    ProjectApp::GameController& game = g.h.Game();
    const auto snapshot = [&] { return std::make_tuple(game.Coins, game.Level(), game.CurrentProgress); };
    const auto before = snapshot();
    g.events.Button(SDL_MOUSEBUTTONDOWN, Middle(o));
    g.events.Button(SDL_MOUSEBUTTONUP, Middle(o));
    g.Frames(1);
    ASSERT_TRUE(field.Focused());
    g.events.Type("player@example.com");
    g.Frames(1);
    g.events.Type(" x");
    g.events.Key(SDL_SCANCODE_SPACE, true); // held across frames
    g.Frames(3);
    g.events.Key(SDL_SCANCODE_SPACE, false);
    g.events.Press(SDL_SCANCODE_BACKSPACE);
    g.Frames(1);
    g.events.Press(SDL_SCANCODE_BACKSPACE);
    g.Frames(1);
    EXPECT_EQ(field.Text(), "player@example.com");
    EXPECT_EQ(snapshot(), before) << "typing drove the hotkeys";
    g.events.Key(SDL_SCANCODE_RETURN, true); // ends the edit, held on
    g.Frames(3);
    g.events.Key(SDL_SCANCODE_RETURN, false);
    g.Frames(1);
    EXPECT_FALSE(field.Focused());
    EXPECT_EQ(snapshot(), before) << "the Return that ended the edit added coins";

    // No field focused: the hotkeys act, as long as the switch is on.
    g.events.Press(SDL_SCANCODE_L);
    g.Frames(1);
    EXPECT_EQ(game.Level(), std::get<1>(before) + ProjectApp::GameController::HotkeyLevels);
    ProjectApp::GameController::HotkeySwitch = false;
    g.events.Press(SDL_SCANCODE_L);
    g.events.Press(SDL_SCANCODE_RETURN);
    g.Frames(1);
    EXPECT_EQ(game.Level(), std::get<1>(before) + ProjectApp::GameController::HotkeyLevels);
    EXPECT_EQ(game.Coins, std::get<0>(before));
}

// The wheel scrolls the lane stack, but not while a window lies over it.
TEST(WindowInput, TheWheelScrollsTheLanesButNotBehindAWindow) {
    WindowGame g("window-wheel", 540, 960);
    ProjectApp::DevCommands::UnlockLanes();
    g.h.Seconds(0.5f);
    Engine::ScrollView& scroll = *g.h.parts.stack->scroll;
    const float before = scroll.Offset();
    g.events.Wheel({540, 900}, 3); // away from the bottom, where it starts
    g.h.Seconds(1);
    const float scrolled = scroll.Offset();
    EXPECT_NE(scrolled, before);

    g.h.parts.hud->DrawSettings(); // the settings window opens over the lanes
    g.h.Seconds(0.5f);
    ASSERT_TRUE(g.h.parts.hud->SettingsWindow->ActiveInHierarchy());
    g.events.Wheel({540, 900}, -3);
    g.events.Wheel({540, 300}, -3);
    g.h.Seconds(1);
    EXPECT_EQ(scroll.Offset(), scrolled) << "the wheel scrolled the lanes behind the settings window";
}

// Minimised, the game does what a phone's app does in the background: it saves and its game time
// stands still; shown again, it goes on.
TEST(WindowInput, MinimisingPausesAndSavesAndShowingResumes) {
    WindowGame g("window-pause", 540, 960);
    Engine::Application& app = g.h.Rt().GetApplication();
    ProjectApp::DevCommands::AddCoins(Quillon::BigInteger("4242"));
    const std::string coins = g.h.Game().Coins.ToString();
    g.events.Window(SDL_WINDOWEVENT_MINIMIZED);
    g.Frames(1);
    ASSERT_TRUE(app.IsPaused());
    EXPECT_EQ(g.h.Rt().Store().GetString("Coins", ""), coins) << "the pause did not save";
    const double time = g.h.Rt().GetTime().timeAsDouble;
    const double unscaled = g.h.Rt().GetTime().unscaledTimeAsDouble;
    g.Frames(60);
    EXPECT_EQ(g.h.Rt().GetTime().timeAsDouble, time);
    EXPECT_EQ(g.h.Rt().GetTime().unscaledTimeAsDouble, unscaled);

    g.events.Window(SDL_WINDOWEVENT_RESTORED);
    g.Frames(2);
    EXPECT_FALSE(app.IsPaused());
    EXPECT_GT(g.h.Rt().GetTime().timeAsDouble, time);
    // A restore after a maximise is no return from the background.
    int pauses = 0;
    const Engine::HookId hook = app.OnPause([&pauses](bool) { ++pauses; });
    g.events.Window(SDL_WINDOWEVENT_MAXIMIZED);
    g.events.Window(SDL_WINDOWEVENT_RESTORED);
    g.Frames(1);
    EXPECT_EQ(pauses, 0);
    app.RemoveListener(hook);
}

// F11 switches fullscreen on and off; the window's windowed size and place, and whether it was
// fullscreen, are kept in the data folder for the next start.
TEST(WindowInput, F11TogglesFullscreenAndThePlaceIsKept) {
    WindowGame g("window-place", 540, 960);
    Engine::Display& display = *g.h.layer->GetDisplay();
    SDL_SetWindowSize(g.events.window, 600, 1000);
    SDL_SetWindowPosition(g.events.window, 30, 20);
    g.Frames(1);
    g.events.Press(SDL_SCANCODE_F11);
    g.Frames(1);
    EXPECT_TRUE(display.Fullscreen());
    const std::filesystem::path data = g.h.Rt().GetApplication().DataPath();
    g.h.layer->SetOutput(Engine::MediaOptions::Output::None); // closes the window as a quit does
    const Engine::WindowPlacement kept = Engine::WindowPlacement::Load(data);
    EXPECT_EQ(kept.width, 600);
    EXPECT_EQ(kept.height, 1000);
    EXPECT_EQ(kept.x, 30);
    EXPECT_EQ(kept.y, 20);
    EXPECT_TRUE(kept.fullscreen);

    g.h.layer->SetOutput(Engine::MediaOptions::Output::Window); // comes back as it was
    Engine::Display& again = *g.h.layer->GetDisplay();
    EXPECT_TRUE(again.Fullscreen());
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
    g.Frames(1);
    EXPECT_FALSE(again.Fullscreen());
    EXPECT_EQ(again.Placement().width, 600);
}

} // namespace

namespace {

// Escape is the phone's back button: it closes the window on top by its own close button, and
// with no window open it asks whether to quit; the question's Quit ends the game.
TEST(WindowInput, EscapeClosesTheTopWindowElseAsksToQuit) {
    WindowGame g("window-back", 540, 960);
    ProjectApp::Interface& hud = *g.h.parts.hud;
    Engine::SceneObject* quit = g.h.Rt().GetScene().FindPath("[HudWindows]/QuitWindow", true);
    ASSERT_NE(quit, nullptr);
    const auto escape = [&] {
        g.events.Press(SDL_SCANCODE_ESCAPE);
        g.h.Seconds(0.5f); // the windows' pop and fade
    };
    hud.DrawSettings();
    g.h.Seconds(0.5f);
    escape();
    EXPECT_FALSE(hud.SettingsWindow->ActiveSelf()) << "Escape left the settings open";
    EXPECT_FALSE(quit->ActiveSelf()) << "closing a window is not quitting";

    escape();
    ASSERT_TRUE(quit->ActiveSelf()) << "with no window open Escape asks to quit";
    escape();
    EXPECT_FALSE(quit->ActiveSelf()) << "Escape on the question stays in the game";
    EXPECT_FALSE(g.h.Rt().GetApplication().QuitRequested());

    escape();
    ASSERT_TRUE(quit->ActiveSelf());
    Engine::SceneObject* yes = g.h.Rt().GetScene().FindPath("[HudWindows]/QuitWindow/Panel/QuitGame");
    ASSERT_NE(yes, nullptr);
    g.events.Button(SDL_MOUSEBUTTONDOWN, Middle(*yes));
    g.events.Button(SDL_MOUSEBUTTONUP, Middle(*yes));
    g.Frames(1);
    EXPECT_TRUE(g.h.Rt().GetApplication().QuitRequested());
}

} // namespace
