/*
 * Shows the state of the connection as a short text and a dot. Update polls the network manager,
 * while a Game_Start message sets a flag that overrides whatever state is polled. The label and
 * dot are touched only when the text changes.
 */
#include "game/scene/ConnectionIndicator.h"

#include "appmsg/CtrlMsg.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "net/WSNetMgr.h"

namespace ProjectApp {

// The switch has no default, so a compiler can warn when a new state is left out. A value outside
// the list falls through to the last return.
std::string ConnectionIndicator::StatusText(Quillon::WSNetState state, bool gameStarted) {
    using S = Quillon::WSNetState;
    if (gameStarted) return "Online";
    switch (state) {
    case S::None:
    case S::Connecting: return "Connecting...";
    case S::Connected:
    case S::Logining: return "Signing in...";
    case S::RequestConfiging: return "Loading settings...";
    case S::LoginSuccess: return "Signed in";
    case S::NoNetwork: return "Offline";
    case S::Closed:
    case S::NetworkException:
    case S::SendLoginError: return "Reconnecting...";
    case S::LoginFailed_MustDelay: return "Server busy";
    case S::LoginRefused: return "Sign-in refused, retrying...";
    case S::NeedUpdate:
    case S::MustUpdate: return "Update needed";
    case S::PreferencesParseError:
    case S::ConfigParseError: return "Server data unreadable";
    }
    return "Connecting...";
}

void ConnectionIndicator::Awake() {
    Quillon::CtrlDispatcher::Instance().AddListener(CtrlMsg::Game_Start,
                                                    Quillon::MakeDelegate<&ConnectionIndicator::OnGameStart>(this));
    // Remembers that Awake ran, so OnDestroy removes only a listener that was added.
    listening = true;
}

void ConnectionIndicator::OnDestroy() {
    if (listening)
        Quillon::CtrlDispatcher::Instance().RemoveListener(
            CtrlMsg::Game_Start, Quillon::MakeDelegate<&ConnectionIndicator::OnGameStart>(this));
    listening = false;
}

void ConnectionIndicator::OnGameStart(const std::any&) {
    // Never reset, so the text stays "Online" even if the connection drops later.
    gameStarted = true;
}

void ConnectionIndicator::Update() {
    // Without a manager the state counts as None, which reads "Connecting...".
    const Quillon::WSNetState state =
        Quillon::WSNetMgr::HasInstance() ? Quillon::WSNetMgr::Instance().State() : Quillon::WSNetState::None;
    std::string text = StatusText(state, gameStarted);
    // Skipping the dot here too works because "Online" and "Signed in" are the only texts for the
    // lit dot, so a change of dot always comes with a change of text.
    if (text == shown) return;
    shown = std::move(text);
    if (status) status->SetText(shown);
    const bool online = gameStarted || state == Quillon::WSNetState::LoginSuccess;
    if (dot) dot->sprite = online ? onSprite : offSprite;
}

} // namespace ProjectApp
