/*
 * Checks the logging helper and the log manager that turns engine log lines into dated files and
 * error reports. Log calls go to the engine, where LogCapture reads them back by level, while
 * LogMgr, once Init has run, writes the lines it receives to its file at once. Error reports
 * travel a slower path: they reach the channel listener with the next Step. The manager tests
 * share one fixture that binds the main thread first and disposes the manager last.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "FrameworkFixture.h"
#include "framework/MainThread.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/PathConst.h"
#include "framework/log/LogMgr.h"
#include "framework/log/LogUtil.h"
#include "framework/time/DateTime.h"

using namespace FrameworkTest;
using Engine::LogLevel;
using Quillon::LogUtil;

namespace {

// Returns an empty string for a file that cannot be opened as well as for an empty one, so
// comparing with "" does not prove that the file exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogUtilTest, InformationLinesAreSwitchableWarningsAndErrorsAreNot) {
    LogCapture log;
    LogUtil::EnableLog(false, nullptr);
    LogUtil::Log("info");
    LogUtil::LogFormat("[T]{0}", 1);
    LogUtil::LogObject("obj", std::any(1));
    // The placeholders are positional: {1} takes "b" and {0} takes "a", which gives "warn b a".
    LogUtil::LogWarningFormat("[T]warn {1} {0}", "a", "b");
    LogUtil::LogErrorFormat("[T]error {0}", 2);
    LogUtil::LogError(std::runtime_error("[T]thrown"));
    EXPECT_TRUE(log.Lines(LogLevel::Log).empty());
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{"[T]warn b a"});
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"[T]error 2", "[T]thrown"}));

    // The callback turns the logged object into text, and LogObject puts it on a new line after
    // the label: 5 becomes "[T]obj\n5".
    LogUtil::EnableLog(true, [](const std::any& o) { return std::to_string(std::any_cast<int>(o)); });
    LogUtil::LogObject("[T]obj", std::any(5));
    EXPECT_EQ(log.Lines(LogLevel::Log), std::vector<std::string>{"[T]obj\n5"});
    // The switch and the callback belong to no object and would outlast this test, so logging is
    // turned on again here.
    LogUtil::EnableLog(true, nullptr);
}

class LogMgrTest : public FrameworkFixture {
protected:
    LogMgrTest() { Quillon::Detail::BindMainThread(); }
    // A test may already have disposed the manager or may never have opened a file, so Dispose has
    // to accept both. This body runs before the fixture base is torn down.
    ~LogMgrTest() override { mgr.Dispose(); }
    Quillon::LogMgr mgr;
};

TEST_F(LogMgrTest, WritesEveryEngineLineAndReportsErrorsToTheChannel) {
    std::vector<std::string> reports;
    Quillon::ChannelDispatcher::Instance()->AddListener(
        Quillon::ChannelRawMsg::ReportError,
        Quillon::ChannelDispatcher::OnEvent::From(
            [&](const std::any& p) { reports.push_back(std::any_cast<std::string>(p)); }));
    // Fixing the clock before Init makes both file names and each line's time predictable. The
    // file names use dots in the time, the lines use colons.
    clock_.SetUnixMilliseconds(Quillon::DateTime::FromParts(2026, 3, 4, 5, 6, 7).Milliseconds());
    mgr.Init();
    EXPECT_EQ(mgr.ReceivedLogPath(), Quillon::PathConst::LogDir() + "2026-03-04 05.06.07_Received.log");
    EXPECT_EQ(mgr.UnhandledLogPath(), Quillon::PathConst::LogDir() + "2026-03-04 05.06.07_Unhandled.log");

    Engine::EngineLog::Info("[A]hello");
    Engine::EngineLog::Assert("[A]check");
    std::thread([] { Engine::EngineLog::Write(LogLevel::Error, "[A]broken", "at frame"); }).join();
    // The trace "at frame" is absent from the file and appears in the channel report below. The
    // line written on the other thread is already here before any Step.
    EXPECT_EQ(ReadFile(mgr.ReceivedLogPath()), "[05:06:07] [INFO] (Log): [A]hello\n"
                                               "[05:06:07] [DEBUG] (Assert): [A]check\n"
                                               "[05:06:07] [ERROR] (Error): [A]broken\n");
    EXPECT_TRUE(reports.empty());
    Step();
    EXPECT_EQ(reports, std::vector<std::string>{"ERROR: [A]broken\nat frame|->EndReportError"});

    // An exception the engine caught (a throwing hook) is reported and logged, but it was handled:
    // only what nothing caught reaches the unhandled-error file.
    Engine::EngineLog::Exception("[A]caught", "in Comp.Update");
    Step();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back(), "EXCEPTION: [A]caught\nin Comp.Update|->EndReportError");
    EXPECT_NE(ReadFile(mgr.ReceivedLogPath()).find("[A]caught"), std::string::npos);
    EXPECT_EQ(ReadFile(mgr.UnhandledLogPath()), "");
    mgr.OnUnhandledError("[A]escaped");
    EXPECT_EQ(ReadFile(mgr.UnhandledLogPath()), "[05:06:07] [ERROR] (UnresolvedException): [A]escaped\n");

    mgr.Dispose();
    Engine::EngineLog::Info("[A]after");
    EXPECT_EQ(ReadFile(mgr.ReceivedLogPath()).find("[A]after"), std::string::npos);
}

TEST_F(LogMgrTest, ASecondStartDeletesTheFirstStartsFiles) {
    mgr.Init();
    const std::string first = mgr.ReceivedLogPath();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // second start. Its name is unlike a log name, which shows that Init clears other files too.
    std::ofstream(Quillon::PathConst::LogDir() + "stale.txt") << "x";
    mgr.Dispose();
    // File names go down to the second. Without this step the second start would reuse the first
    // name and the check that it is gone would fail.
    clock_.AdvanceSeconds(2);
    Quillon::LogMgr again;
    again.Init();
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(Quillon::PathConst::LogDir() + "stale.txt"));
    EXPECT_TRUE(std::filesystem::exists(again.ReceivedLogPath()));
    again.Dispose();
}

TEST_F(LogMgrTest, ReleaseBuildTouchesNoFile) {
    Quillon::AppConst::IsDebugVersion = false;
    mgr.Init();
    // Restored before the log line, so the missing directory shows that the choice was made in
    // Init and not at each write.
    Quillon::AppConst::IsDebugVersion = true;
    Engine::EngineLog::Info("[A]x");
    EXPECT_FALSE(std::filesystem::exists(Quillon::PathConst::LogDir()));
}

} // namespace
