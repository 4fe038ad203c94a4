#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/dev/ScriptRunner.h"

namespace {

using ProjectApp::ScriptRunner;

TEST(Script, ReadsEveryCommandAndSkipsBlankAndCommentLines) {
    std::istringstream in(
        "wait 1.5\n\n# a comment\nswipe 0 0.225\nbuy 1\nupgrade 0 speed  # trailing\n"
        "levelup\nlevelup x3\nadd-coins 123456789012345678901234567890\nadd-levels 3\nunlock-lanes\n"
        "clear-data\nlang zh\nads close-early\ntap HUD/TopBar/LevelUp\nkey home\nstate\nquit\n");
    const auto commands = ScriptRunner::Parse(in);
    ASSERT_EQ(commands.size(), 16u);
    EXPECT_EQ(commands[1].name, "swipe");
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[3].args, (std::vector<std::string>{"0", "speed"}));
    EXPECT_TRUE(commands[4].args.empty());
    EXPECT_EQ(commands[5].args, (std::vector<std::string>{"x3"}));
}

TEST(Script, ABadLineIsReportedWithItsNumber) {
    const std::pair<const char*, const char*> rows[] = {
        {"wait 1\njump 3\n", "2: unknown command \"jump\""},
        {"wait\n", "1: expected \"wait SECONDS\""},
        {"state\nswipe 0\n", "2: expected \"swipe LANE FORCE\""},
        {"upgrade 0 luck\n", "1: upgrade \"luck\" is none of speed, reward, count"},
        {"buy -1\n", "1: lane \"-1\" is not a whole number from 0 on"},
        {"wait soon\n", "1: seconds \"soon\" is not a number from 0 on"},
        {"add-coins 1e5\n", "1: amount \"1e5\" is not a whole number from 0 on"},
        {"wait inf\n", "1: seconds \"inf\" is not a number from 0 on"},
        {"wait nan\n", "1: seconds \"nan\" is not a number from 0 on"},
        {"wait 1e39\n", "1: seconds \"1e39\" is not a number from 0 on"},
        {"swipe 0 inf\n", "1: force \"inf\" is not a number from 0 on"},
        {"\n\nquit now\n", "3: expected \"quit\""},
        {"levelup x2\n", "1: levelup takes only \"x3\", not \"x2\""},
        {"levelup x3 x3\n", "1: expected \"levelup [x3]\""},
        {"ads maybe\n", "1: ads \"maybe\" is none of complete, close-early, no-fill"},
        {"tap\n", "1: expected \"tap PATH [if-shown]\""},
        {"key menu\n", "1: no key \"menu\""},
    };
    const std::string longAmount = "add-coins " + std::string(5'000'000, '9') + "\n";
    const std::string longMessage = "1: amount of 5000000 digits is longer than 1000";
    std::vector<std::pair<const char*, const char*>> all(std::begin(rows), std::end(rows));
    all.emplace_back(longAmount.c_str(), longMessage.c_str());
    for (const auto& [script, message] : all) {
        std::istringstream in(script);
        try {
            ScriptRunner::Parse(in);
            ADD_FAILURE() << "accepted: " << script;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
