// The real game in a real X window: Xvfb, pinvale and xdotool, the way a player at the default
// 540 x 960 window plays. The positions come from the same scene built in this process, so the
// test follows the layout; what happened comes from the game's own `state` lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// A child process with its standard output on a pipe; killed at the end if still running.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // `env` replaces what the test's own environment says (its DISPLAY above all).
        std::vector<std::string> envText(env);
        for (char** e = environ; *e; ++e) {
            const std::string_view var(*e);
            bool replaced = false;
            for (const auto& mine : env)
                replaced = replaced || var.substr(0, var.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
            if (!replaced) envText.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (auto& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        fd = out[0];
        if (rc != 0) pid = -1;
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (fd >= 0) ::close(fd);
    }
    bool Started() const { return pid > 0; }
    // The next line of output; empty when none came within the bound (or the output ended).
    std::string Line(int boundMs = 60000) {
        while (buffer.find('\n') == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, boundMs) != 1) return {};
            char chunk[4096];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        const std::size_t end = buffer.find('\n');
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        return line;
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
};

int RunTool(const std::vector<std::string>& argv, const std::string& display) {
    Child c(argv, {"DISPLAY=" + display});
    return c.Started() ? c.Wait() : -1;
}

// Where lane 0's speed button and throw zone are, in points of the default window.
struct Spots {
    int speedX, speedY, zoneX, zoneY;
};

Spots DefaultWindowSpots() {
    GameTest::GameHarness h("window-play-spots");
    h.Seconds(2);
    ProjectApp::Level& lane = h.Lane(0);
    const auto& rect =
        *lane.FloorButtons->GetTransform().Find("Speed")->Object().GetComponent<Engine::UIRect>();
    const Engine::ScreenRect r = rect.Rect();
    const Engine::Vector3 w = lane.GetTransform().Find("ThrowZone")->Position();
    const Engine::Vector2 zone = Engine::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
    // The default window shows the design at half size.
    const auto x = [](float design) { return static_cast<int>(design / 2); };
    const auto y = [](float design) { return static_cast<int>((1920 - design) / 2); };
    return {x(r.x + r.width / 2), y(r.y + r.height / 2), x(zone.x), y(zone.y)};
}

TEST(WindowPlay, AMouseSwipeThrowsAndAClickUpgradesInTheDefaultWindow) {
    const Spots spots = DefaultWindowSpots();
    Child xvfb({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    const std::string number = xvfb.Started() ? xvfb.Line(20000) : std::string();
    if (number.empty()) GTEST_SKIP() << "Xvfb cannot start here (not installed, or no display could be made)";
    const std::string display = ":" + number;

    TestSupport::TempDir dir("pinvale-window-play");
    {
        std::ofstream script(dir.path / "play.txt");
        // The first ball needs a moment to reach its place.
        script << "add-coins 1000\nwait 3\nstate\nwait 6\nstate\nwait 4\nstate\n";
    }
    // Under the sanitizers the X, GL and D-Bus libraries behind a real window leave allocations
    // at exit that are none of the game's (its own are checked by the headless runs).
    Child game({PINVALE_EXE, "--data-dir", (dir.path / "data").string(), "--log-level", "none", "--script",
                (dir.path / "play.txt").string()},
               {"DISPLAY=" + display, "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(game.Started());
    const nlohmann::json first = nlohmann::json::parse(game.Line());
    ASSERT_EQ(RunTool({"xdotool", "search", "--sync", "--name", "^Pinvale$"}, display), 0);
    const std::string w = "--window";
    // xdotool's own pauses give the swipe a speed: a few frames from one side of the lane to the other.
    std::vector<std::string> swipe{"xdotool",
                                   "search",
                                   "--name",
                                   "^Pinvale$",
                                   "mousemove",
                                   w,
                                   "%1",
                                   std::to_string(spots.zoneX - 150),
                                   std::to_string(spots.zoneY),
                                   "mousedown",
                                   "1"};
    for (int dx = -100; dx <= 150; dx += 50)
        for (const std::string& a :
             {std::string("sleep"), std::string("0.03"), std::string("mousemove"), w, std::string("%1"),
              std::to_string(spots.zoneX + dx), std::to_string(spots.zoneY)})
            swipe.push_back(a);
    swipe.insert(swipe.end(), {"mouseup", "1"});
    ASSERT_EQ(RunTool(swipe, display), 0);
    const std::string secondLine = game.Line();
    ASSERT_FALSE(secondLine.empty()) << "the game gave no second state";
    const nlohmann::json second = nlohmann::json::parse(secondLine);
    EXPECT_GT(std::stoll(second["coins"].get<std::string>()), std::stoll(first["coins"].get<std::string>()))
        << "the swipe threw nothing that paid";

    ASSERT_EQ(RunTool({"xdotool", "search", "--name", "^Pinvale$", "mousemove", w, "%1",
                       std::to_string(spots.speedX), std::to_string(spots.speedY), "click", "1"},
                      display),
              0);
    const std::string thirdLine = game.Line();
    ASSERT_FALSE(thirdLine.empty());
    const nlohmann::json third = nlohmann::json::parse(thirdLine);
    EXPECT_EQ(third["lanes"][0]["speed"].get<int>(), second["lanes"][0]["speed"].get<int>() + 1)
        << "the click missed lane 0's speed button";
    EXPECT_EQ(game.Wait(), 0);
}

} // namespace
