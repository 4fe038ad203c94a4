#pragma once
// `--exit-on game-start`: ends the run once the game has started, or after a time-out with the
// reason the start did not happen.
#include <chrono>
#include <cstdint>
#include <string>

namespace Engine {
class Runtime;
}

class GameStartWatch {
public:
    // `mainStart` is when main() began, the reference of the reported start time.
    GameStartWatch(Engine::Runtime& runtime, float timeoutSeconds,
                   std::chrono::steady_clock::time_point mainStart);
    // Listens on the server messages; their dispatcher exists once the application started.
    void WatchLogin();

    // 0 once the game started, 1 otherwise.
    int ExitCode() const { return started ? 0 : 1; }
    // Why the game did not start.
    std::string Reason() const;
    // When the game started and how much memory the process held then.
    std::string Report() const;

private:
    void OnGameStart();
    void OnNoNetwork();
    void OnConfigError();
    void OnLogin(const std::string& err);

    Engine::Runtime& runtime;
    bool started = false;
    std::string failure;
    std::chrono::steady_clock::time_point mainStart;
    double startMs = 0;            // from main()
    std::int64_t startEpochMs = 0; // wall clock, for a caller that timed the process from its launch
    long residentKiB = 0;
};
