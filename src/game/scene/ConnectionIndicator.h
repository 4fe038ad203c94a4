#pragma once
// The connection state in the corner of the game scene: a dot (green once signed in) and one
// short line that follows the client's connection.
#include <any>
#include <string>

#include "config/localisation/Translator.h"
#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "game/scene/SceneParts.h"
#include "net/WSNetState.h"

namespace Engine {
class Image;
class Label;
} // namespace Engine

namespace ProjectApp {

class ConnectionIndicator : public Engine::Component {
public:
    Engine::Image* dot = nullptr;
    Engine::Label* status = nullptr;
    Engine::SpritePtr onSprite, offSprite;

    // The line shown for a connection state; `gameStarted` wins once the game has started.
    static SceneParts::Text StatusText(Quillon::WSNetState state, bool gameStarted);
    const std::string& Status() const { return shown; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameStart(const std::any&);
    bool gameStarted = false;
    bool listening = false;
    std::string shownKey, shown;
    LanguageListener language;
};

} // namespace ProjectApp
