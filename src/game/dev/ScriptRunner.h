#pragma once
// Runs a developer script: one command a line, checked as a whole before the first one runs.
// The script begins once the game has started, or after 10 s without a server; it ends the
// game when it is done. A bad line stops everything with its line number and exit code 2, and
// nothing of the run is saved.
#include <any>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/input/Input.h"
#include "game/dev/ScriptedPlayer.h"

namespace ProjectApp {

class ScriptRunner : public Engine::Component {
public:
    static constexpr float StartWithoutServer = 10.0f; // seconds
    static constexpr int BadScriptExit = 2;
    static constexpr float LevelUpPatience = 60.0f; // real seconds for a level-up to be collected
    static constexpr float ServerPatience = 10.0f;  // wall-clock seconds for `sync`
    static constexpr double PlayRound = 0.25;       // game seconds between a `play`er's decisions

    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
    };

    // Reads and checks the script; throws std::invalid_argument with "LINE: reason".
    static std::vector<Command> Parse(std::istream& in);
    static std::vector<Command> ParseFile(const std::string& path);

    std::vector<Command> commands;
    std::ostream* out = nullptr; // where `state` lines go
    // Called instead of returning when a command fails at run time (tests replace it).
    std::function<void(const std::string& message)> onFailure;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    bool Finished() const { return next >= commands.size(); }
    // Whether a script is running in this game: a scripted run is a developer's, whatever the build.
    static bool AnyRunning() { return running > 0; }

private:
    static inline int running = 0;
    std::size_t next = 0;
    bool started = false;
    bool listening = false;
    double resumeAt = -1;
    bool waitFrame = false;
    ScriptedPlayer player;              // what `play` runs
    std::optional<Engine::Key> heldKey; // pressed by `key`, let go at the next frame
    // A command still under way (a level-up waiting for its ad): true once done. It fails with
    // `untilFailure` when not done by `untilDeadline` (real time).
    std::function<bool()> until;
    std::string untilFailure;
    double untilDeadline = 0;
    std::optional<std::chrono::steady_clock::time_point> untilWallDeadline; // in place of it, for the server

    void OnGameStart(const std::any&);
    void Run(const Command& command);
    // Opens the level-up window and taps its close button (an interstitial, then the plain
    // bonus) or, with `video`, its x3 button once a video is ready; the script goes on when the
    // level rose. Nothing happens while the bar is not full.
    void LevelUp(bool video);
};

} // namespace ProjectApp
