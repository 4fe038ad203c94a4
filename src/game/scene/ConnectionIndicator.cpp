/*
 * Polls the connection state on every Update and maps it to a translation key with an English
 * fallback. The label and the dot are touched only when that key differs from the last one drawn.
 * Awake subscribes to the game-start message, which sets a flag that outranks the connection state
 * from then on, and to language changes, which clear the remembered key to force a redraw.
 */
#include "game/scene/ConnectionIndicator.h"

#include "appmsg/CtrlMsg.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "net/WSNetMgr.h"

namespace ProjectApp {

SceneParts::Text ConnectionIndicator::StatusText(Quillon::WSNetState state, bool gameStarted) {
    using S = Quillon::WSNetState;
    if (gameStarted) return {"net_online", "Online"};
    switch (state) {
    case S::None:
    case S::Connecting:
        return {"net_connecting", "Connecting..."};
    case S::Connected:
    case S::Logining:
        return {"net_signing_in", "Signing in..."};
    case S::RequestConfiging:
        return {"net_loading_settings", "Loading settings..."};
    case S::LoginSuccess:
        return {"net_signed_in", "Signed in"};
    case S::NoNetwork:
        return {"net_offline", "Offline"};
    case S::Closed:
    case S::NetworkException:
    case S::SendLoginError:
        return {"net_reconnecting", "Reconnecting..."};
    case S::LoginFailed_MustDelay:
        return {"net_server_busy", "Server busy"};
    case S::LoginRefused:
        return {"net_refused", "Sign-in refused, retrying..."};
    case S::NeedUpdate:
    case S::MustUpdate:
        return {"net_update", "Update needed"};
    case S::PreferencesParseError:
    case S::ConfigParseError:
        return {"net_unreadable", "Server data unreadable"};
    }
    // A value that matches no case above ends up here and reads as still connecting.
    return {"net_connecting", "Connecting..."};
}

void ConnectionIndicator::Awake() {
    Quillon::CtrlDispatcher::Instance().AddListener(
        CtrlMsg::Game_Start, Quillon::MakeDelegate<&ConnectionIndicator::OnGameStart>(this));
    listening = true;
    language.Listen([this] { shownKey.clear(); }); // redrawn by the next frame
}

void ConnectionIndicator::OnDestroy() {
    // The flag pairs removal with the registration in Awake, so a destroy without an Awake, or a
    // second one, removes nothing.
    if (listening)
        Quillon::CtrlDispatcher::Instance().RemoveListener(
            CtrlMsg::Game_Start, Quillon::MakeDelegate<&ConnectionIndicator::OnGameStart>(this));
    listening = false;
}

void ConnectionIndicator::OnGameStart(const std::any&) {
    gameStarted = true;
}

void ConnectionIndicator::Update() {
    const Quillon::WSNetState state =
        Quillon::WSNetMgr::HasInstance() ? Quillon::WSNetMgr::Instance().State() : Quillon::WSNetState::None;
    SceneParts::Text text = StatusText(state, gameStarted);
    // States that share a key, such as Connected and Logining, cause no redraw between them. The
    // dot can sit behind this exit too, because both online cases have keys of their own.
    if (text.key == shownKey) return;
    shownKey = text.key;
    shown = Translator::CurrentStrings ? TranslatorTools::GetTranslate(text.key) : text.fallback;
    if (status) status->SetText(shown);
    const bool online = gameStarted || state == Quillon::WSNetState::LoginSuccess;
    if (dot) dot->sprite = online ? onSprite : offSprite;
}

} // namespace ProjectApp
