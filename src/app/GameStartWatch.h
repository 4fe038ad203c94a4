#pragma once
// `--exit-on game-start`: ends the run once the game has started, or after a time-out with the
// reason the start did not happen.
#include <string>

namespace Engine {
class Runtime;
}

class GameStartWatch {
public:
    GameStartWatch(Engine::Runtime& runtime, float timeoutSeconds);
    // Listens on the server messages; their dispatcher exists once the application started.
    void WatchLogin();

    // 0 once the game started, 1 otherwise.
    int ExitCode() const { return started ? 0 : 1; }
    // Why the game did not start.
    std::string Reason() const;

private:
    void OnGameStart();
    void OnNoNetwork();
    void OnConfigError();
    void OnLogin(const std::string& err);

    Engine::Runtime& runtime;
    bool started = false;
    std::string failure;
};
