/*
 * Reads a script of one command per line and plays it against the running game, frame by frame.
 * Parse checks every line before anything runs, and Update later hands the commands in order to
 * Run, which calls DevCommands or the game. Several commands may run within one frame; the loop
 * stops when one of them sets resumeAt (a wait on game time), until (a condition with a deadline)
 * or waitFrame (input that lands at the next frame). Update clears these three before it goes on,
 * so at most one wait is pending at a time. When the commands are used up and nothing is pending,
 * the game is asked to quit.
 */
#include "game/dev/ScriptRunner.h"

#include <cmath>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "appmsg/CtrlMsg.h"
#include "engine/Runtime.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "game/dev/DevCommands.h"
#include "gameplay/GameController.h"
#include "gameplay/TutorialController.h"
#include "numbers/BigInteger.h"
#include "storage/SBigInt.h"
#include "ui/Interface.h"
#include "ui/ads/AdsController.h"

namespace ProjectApp {

namespace {

// One entry serves both the argument check and the error text, so a usage string is not free
// prose: each '[' in it allows one more argument.
struct Shape {
    std::size_t args; // required; each bracketed word of the usage may follow them
    const char* usage;
};

const std::map<std::string, Shape>& Shapes() {
    // A new command needs an entry here, a branch in Run and, if its arguments can be judged
    // without the game, a line in Check. With the entry alone it would parse and then do nothing.
    static const std::map<std::string, Shape> shapes{
        {"wait", {1, "wait SECONDS"}},
        {"swipe", {2, "swipe LANE FORCE"}},
        {"buy", {1, "buy LANE"}},
        {"upgrade", {2, "upgrade LANE speed|reward|count"}},
        {"levelup", {0, "levelup [x3]"}},
        {"add-coins", {1, "add-coins N"}},
        {"add-levels", {1, "add-levels N"}},
        {"unlock-lanes", {0, "unlock-lanes"}},
        {"clear-data", {0, "clear-data"}},
        {"lang", {1, "lang CODE"}},
        {"state", {0, "state"}},
        {"quit", {0, "quit"}},
        {"ads", {1, "ads complete|close-early|no-fill"}},
        {"tap", {1, "tap PATH [if-shown]"}},
        {"fill-progress", {0, "fill-progress"}},
        {"type", {1, "type TEXT"}},
        {"sync", {0, "sync"}},
        {"play", {1, "play SECONDS"}},
        {"key", {1, "key home|escape|return|space|backspace|delete|left|right"}}};
    return shapes;
}

int Int(const std::string& text, const char* what) {
    int value = 0;
    // from_chars skips no spaces and takes no plus sign. "12a" stops before the end, "-1" parses
    // but is below 0, and a number too large for int sets ec; all three are refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        throw std::invalid_argument(std::string(what) + " \"" + text + "\" is not a whole number from 0 on");
    return value;
}

float Number(const std::string& text, const char* what) {
    std::size_t used = 0;
    float value = 0;
    try {
        // stof stops at the first character it can't use: for "1.5s" it reports 3 used of 4, which
        // fails the test below. Text that is no number, or one too large for a float, throws
        // instead and leaves used at 0, so it fails the same test.
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // "inf" reads as a number, but a wait without an end never finishes the script.
    if (used != text.size() || !(value >= 0) || !std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " \"" + text + "\" is not a number from 0 on");
    return value;
}

Storage::UpgradeType Upgrade(const std::string& text) {
    if (text == "speed") return Storage::UpgradeType::Speed;
    if (text == "reward") return Storage::UpgradeType::Reward;
    if (text == "count") return Storage::UpgradeType::Count;
    throw std::invalid_argument("upgrade \"" + text + "\" is none of speed, reward, count");
}

Platform::AdEnding Ending(const std::string& text) {
    if (text == "complete") return Platform::AdEnding::Complete;
    if (text == "close-early") return Platform::AdEnding::CloseEarly;
    if (text == "no-fill") return Platform::AdEnding::NoFill;
    throw std::invalid_argument("ads \"" + text + "\" is none of complete, close-early, no-fill");
}

Engine::Key KeyNamed(const std::string& text) {
    static const std::map<std::string, Engine::Key> keys{
        {"home", Engine::Key::Home},   {"escape", Engine::Key::Escape},       {"return", Engine::Key::Return},
        {"space", Engine::Key::Space}, {"backspace", Engine::Key::Backspace}, {"delete", Engine::Key::Delete},
        {"left", Engine::Key::Left},   {"right", Engine::Key::Right}};
    // A lookup with find, because operator[] would need a mutable map and would add unknown names
    // to it.
    const auto key = keys.find(text);
    if (key == keys.end()) throw std::invalid_argument("no key \"" + text + "\"");
    return key->second;
}

// No longer than a saved amount may be: a longer one would take minutes to add and to save.
Quillon::BigInteger Amount(const std::string& text) {
    // Only digits pass, so signs, points and exponents are refused. The message quotes at most 32
    // characters, as the text may be very long.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("amount \"" + text.substr(0, 32) + "\" is not a whole number from 0 on");
    if (text.size() > Tolvix::Saves::Variables::SBigInt::MaxDigits)
        throw std::invalid_argument("amount of " + std::to_string(text.size()) + " digits is longer than " +
                                    std::to_string(Tolvix::Saves::Variables::SBigInt::MaxDigits));
    return Quillon::BigInteger(text);
}

// The argument checks that need no game.
void Check(const ScriptRunner::Command& c) {
    // The parsed values are thrown away; the conversions are called for their exceptions, and Run
    // converts the same text again. Whether a lane exists can't be known yet, so that error comes
    // only when the command runs. Parse has checked the number of arguments before, which makes
    // the indexing valid.
    if (c.name == "wait" || c.name == "play") Number(c.args[0], "seconds");
    if (c.name == "swipe") {
        Int(c.args[0], "lane");
        Number(c.args[1], "force");
    }
    if (c.name == "buy") Int(c.args[0], "lane");
    if (c.name == "upgrade") {
        Int(c.args[0], "lane");
        Upgrade(c.args[1]);
    }
    if (c.name == "add-coins") Amount(c.args[0]);
    if (c.name == "add-levels") Int(c.args[0], "levels");
    if (c.name == "levelup" && !c.args.empty() && c.args[0] != "x3")
        throw std::invalid_argument("levelup takes only \"x3\", not \"" + c.args[0] + "\"");
    if (c.name == "ads") Ending(c.args[0]);
    if (c.name == "key") KeyNamed(c.args[0]);
    if (c.name == "tap" && c.args.size() > 1 && c.args[1] != "if-shown")
        throw std::invalid_argument("tap takes only \"if-shown\" after the path, not \"" + c.args[1] + "\"");
}

} // namespace

std::vector<ScriptRunner::Command> ScriptRunner::Parse(std::istream& in) {
    std::vector<Command> commands;
    std::string text;
    // The counter advances for blank and comment lines too, as the loop's step also runs on
    // continue, so the numbers in messages match the script file.
    for (int line = 1; std::getline(in, text); ++line) {
        // Cuts from the first '#' wherever it stands, also inside the text of a "type" command,
        // which therefore can't contain one.
        if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        Command c;
        c.line = line;
        if (!(words >> c.name)) continue;
        for (std::string word; words >> word;)
            c.args.push_back(word);
        // The text typed is the rest of the line (its words, one space apart).
        if (c.name == "type" && c.args.size() > 1) {
            std::string rest = c.args[0];
            for (std::size_t i = 1; i < c.args.size(); ++i)
                rest += " " + c.args[i];
            c.args = {rest};
        }
        const auto shape = Shapes().find(c.name);
        try {
            if (shape == Shapes().end()) throw std::invalid_argument("unknown command \"" + c.name + "\"");
            const std::string_view usage = shape->second.usage;
            // For "tap PATH [if-shown]" one argument is required and one bracket counted, so 1 or
            // 2 are accepted. "levelup [x3]" takes 0 or 1.
            const auto optional = static_cast<std::size_t>(std::count(usage.begin(), usage.end(), '['));
            if (c.args.size() < shape->second.args || c.args.size() > shape->second.args + optional)
                throw std::invalid_argument(std::string("expected \"") + shape->second.usage + "\"");
            Check(c);
        } catch (const std::invalid_argument& e) {
            // Puts the line in front, as in "4: unknown command ...". The first bad line ends the
            // parsing, and no commands are returned.
            throw std::invalid_argument(std::to_string(line) + ": " + e.what());
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

std::vector<ScriptRunner::Command> ScriptRunner::ParseFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the script " + path);
    return Parse(in);
}

void ScriptRunner::Awake() {
    // The removal in OnDestroy has to name the same message, method and object as this call. The
    // listening flag records that there is something to remove.
    Quillon::CtrlDispatcher::Instance().AddListener(CtrlMsg::Game_Start,
                                                    Quillon::MakeDelegate<&ScriptRunner::OnGameStart>(this));
    listening = true;
    ++running;
}

void ScriptRunner::OnDestroy() {
    --running;
    if (listening)
        Quillon::CtrlDispatcher::Instance().RemoveListener(
            CtrlMsg::Game_Start, Quillon::MakeDelegate<&ScriptRunner::OnGameStart>(this));
    listening = false;
}

void ScriptRunner::OnGameStart(const std::any&) {
    started = true;
}

void ScriptRunner::Update() {
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    // Commands wait for Game_Start, or for StartWithoutServer seconds of real time if that message
    // does not come. Once passed, started stays true and this test no longer holds anything back.
    if (!started && time.realtimeSinceStartup < StartWithoutServer) return;
    started = true;
    // A script reads no speech: it taps the tutorial's window away as a player would, or its
    // waits would never end on the stopped game time.
    if (TutorialController* tutorial = TutorialController::Instance(); tutorial && tutorial->SpeechShown())
        tutorial->HideTutorial(Storage::TutorialType::Fullscreen);
    // A wait is measured in game time, so it stretches while that time stands still. The tolerance
    // keeps a sum of frame steps that falls a hair short of the target from costing another frame.
    if (resumeAt >= 0 && time.timeAsDouble + Engine::kTimeTolerance < resumeAt) return;
    resumeAt = -1;
    if (until) {
        // The condition is asked before the deadline, so one that comes true on the very last
        // frame still counts as success.
        if (!until()) {
            // The wall deadline wins when one is set. It therefore has to be cleared whenever a
            // condition ends, or the next command's condition would be judged by the old one.
            const bool late = untilWallDeadline ? std::chrono::steady_clock::now() > *untilWallDeadline
                                                : time.realtimeSinceStartup >= untilDeadline;
            if (!late) return;
            until = nullptr;
            untilWallDeadline.reset();
            // The command has already been counted as done, so unless the handler ends the run,
            // the next update goes on with the command after it.
            if (onFailure) onFailure(untilFailure);
            return;
        }
        until = nullptr;
        untilWallDeadline.reset();
    }
    waitFrame = false;
    // A key takes three frames: in frame 1 Run asks for the press, in frame 2 the key is down and
    // this branch asks for the release, and in frame 3 it is up and the next command runs.
    // Returning here keeps later commands from running while the key is still held.
    if (heldKey) {
        // Held for one whole frame, as a person's press is: what reads the key as held sees it.
        DevCommands::ReleaseKey(*heldKey);
        heldKey.reset();
        waitFrame = true;
        return;
    }
    // Commands that set no wait follow each other in the same frame, so "buy 1" and then "state"
    // report the purchase at once. A wait set by Run ends the loop after that command.
    while (next < commands.size() && resumeAt < 0 && !until && !waitFrame) {
        // The index moves on before the command runs, so a command that throws is not tried again.
        const Command& c = commands[next++];
        try {
            Run(c);
        } catch (const std::exception& e) {
            const std::string message = std::to_string(c.line) + ": " + e.what();
            if (onFailure) onFailure(message);
            return;
        }
    }
    // The last command's wait is honoured first: a script ending in "wait 5" quits after the five
    // seconds, and one ending in "tap" a frame later, when the tap has arrived.
    if (Finished() && resumeAt < 0 && !until && !waitFrame) Engine::Runtime::Current().RequestQuit();
}

void ScriptRunner::Run(const Command& c) {
    const auto& a = c.args;
    if (c.name == "wait") {
        // Even "wait 0" gives up the rest of this frame, because the loop stops as soon as
        // resumeAt is not negative.
        resumeAt = Engine::Runtime::Current().GetTime().timeAsDouble + Number(a[0], "seconds");
    } else if (c.name == "swipe") {
        DevCommands::Swipe(Int(a[0], "lane"), Number(a[1], "force"));
    } else if (c.name == "buy") {
        DevCommands::Buy(Int(a[0], "lane"));
    } else if (c.name == "upgrade") {
        DevCommands::Upgrade(Int(a[0], "lane"), Upgrade(a[1]));
    } else if (c.name == "levelup") {
        // The argument can only be "x3", which Check has made sure of, so its presence alone
        // chooses the video. If the bar is not full no condition is set, and the script simply
        // goes on.
        LevelUp(!a.empty());
        untilFailure = std::to_string(c.line) + ": the level-up was not collected";
    } else if (c.name == "add-coins") {
        DevCommands::AddCoins(Amount(a[0]));
    } else if (c.name == "add-levels") {
        DevCommands::AddLevels(Int(a[0], "levels"));
    } else if (c.name == "unlock-lanes") {
        DevCommands::UnlockLanes();
    } else if (c.name == "clear-data") {
        DevCommands::ClearData();
    } else if (c.name == "lang") {
        DevCommands::Language(a[0]);
    } else if (c.name == "ads") {
        DevCommands::AdEndings(Ending(a[0]));
    } else if (c.name == "tap") {
        // A pop-up that comes only now and then (the offline income after a pause) is answered
        // when it is up and passed over when not.
        if (a.size() > 1 && !DevCommands::Shown(a[0])) return;
        DevCommands::Tap(a[0]);
        // The pointer reaches the game at the next frame's start: what follows sees the tap done.
        waitFrame = true;
    } else if (c.name == "key") {
        // Kept in heldKey so that the next update knows which key to release.
        heldKey = KeyNamed(a[0]);
        DevCommands::HoldKey(*heldKey);
        waitFrame = true;
    } else if (c.name == "type") {
        DevCommands::Type(a[0]);
        waitFrame = true;
    } else if (c.name == "sync") {
        until = [] { return DevCommands::CashSynced(); };
        untilFailure = std::to_string(c.line) + ": the server did not answer the cards and redemptions";
        // The server answers on the wall clock, however fast the game's frames are stepped.
        untilWallDeadline = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(static_cast<int>(ServerPatience * 1000));
    } else if (c.name == "play") {
        const double end = Engine::Runtime::Current().GetTime().timeAsDouble + Number(a[0], "seconds");
        player.cash = true;
        // Starting at 0 makes the first round play as soon as the condition is first asked.
        double nextRound = 0;
        // The lambda is mutable because nextRound is its own copy and has to be remembered from
        // one frame to the next. The condition does the work as well: each time it is asked it
        // plays a round if one is due, and the end is tested first, so no round starts once the
        // time is up.
        until = [this, end, nextRound]() mutable {
            const double now = Engine::Runtime::Current().GetTime().timeAsDouble;
            if (now >= end) return true;
            if (now >= nextRound) {
                player.Play();
                nextRound = now + PlayRound;
            }
            return false;
        };
        // Play ends by its own game-time limit, so the real-time deadline is put out of reach.
        // Left alone, it would still hold the value of an earlier level-up.
        untilDeadline = std::numeric_limits<double>::infinity();
    } else if (c.name == "fill-progress") {
        DevCommands::FillProgress();
    } else if (c.name == "state") {
        // std::endl flushes each state line, so a program reading the output gets it at once and
        // not when the buffer fills.
        std::ostream& o = out ? *out : std::cout;
        o << DevCommands::State() << std::endl;
    } else if (c.name == "quit") {
        // Skips whatever commands are left, so none of them runs even if further frames pass
        // before the game closes.
        next = commands.size();
        Engine::Runtime::Current().RequestQuit();
    }
}

void ScriptRunner::LevelUp(bool video) {
    Interface* hud = Interface::Instance();
    GameController* game = GameController::Instance();
    // Leaves the condition unset, so a level-up that is not ready is passed over and is no
    // failure.
    if (!hud || !game || !hud->LevelUpReady()) return;
    hud->ShowLevelUp();
    const int from = game->Level();
    bool tapped = false;
    // The condition outlives this call by several frames. A handle notices when the HUD is
    // destroyed meanwhile, where a plain pointer would dangle.
    Engine::Handle<Interface> window(*hud);
    until = [window, from, video, tapped]() mutable {
        Interface* open = window.get();
        GameController* now = GameController::Instance();
        // Done once the level has risen: from 4, any level of 5 or more will do. A HUD or
        // controller that is gone also ends the wait, as there is nothing left to wait for.
        if (!open || !now || now->Level() > from) return true;
        // The window is answered once; after that the condition only watches the level. Without
        // this flag every frame would close the window or ask for the video again.
        if (tapped) return false;
        if (!video) {
            open->CloseLevelUp();
        } else {
            AdsController* ads = AdsController::Instance();
            // tapped stays false here, so the next frame tries again until a video is ready or the
            // deadline passes.
            if (!ads || !ads->RewardedVideoLoaded()) return false; // the next video is still loading
            open->WatchAdForLevelUp();
        }
        tapped = true;
        // Looks again in the same frame, since closing the window may raise the level at once.
        return now->Level() > from;
    };
    // Counted in real time, so it runs out even if game time stands still while the window or an
    // ad is up.
    untilDeadline = Engine::Runtime::Current().GetTime().realtimeSinceStartup + LevelUpPatience;
}

} // namespace ProjectApp
