#pragma once
// The screen a player sees while the client connects, signs in and reads its configuration: the
// game's name over a drawn pin, and one line that follows the connection state.
#include <any>
#include <string>

#include "engine/Component.h"
#include "net/WSNetState.h"

namespace Engine {
class Label;
}

namespace ProjectApp {

class StartupScreen : public Engine::Component {
public:
    // Builds the screen under a UI canvas of its own; it draws only where the media layer renders.
    static StartupScreen& Create(Engine::Scene& scene);

    // The line shown for a connection state; `gameStarted` wins once the game has started.
    static std::string StatusText(Quillon::WSNetState state, bool gameStarted);
    const std::string& Status() const { return shown; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameStart(const std::any&);

    Engine::Label* status = nullptr;
    bool gameStarted = false;
    bool listening = false;
    std::string shown;
};

} // namespace ProjectApp
