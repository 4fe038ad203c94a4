/*
 * Checks that CrashReporter writes a report for fatal signals and uncaught exceptions, lets the
 * process die anyway, and restores the earlier handlers when its component goes. The fatal cases
 * run in child processes, so the reports reach the parent through the file alone. The lifetime
 * test stays in the test process and compares the handlers before and after.
 */
#include "platform/CrashReporter.h"
#include "platform/CrashReportFile.h"

#include "support/MediaHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace {

using Platform::CrashReporter;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Any end but a clean exit: a sanitizer's handler, reached after ours, exits with its own code.
bool Crashed(int status) {
    // The exit code has meaning only after a normal exit, so WIFEXITED is tested first; death by a
    // signal counts as crashed.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

[[noreturn]] void ThrowThrough() noexcept(false) {
    throw std::runtime_error("lane 3 lost its ball");
}

TEST(CrashReporterTest, FatalEndsAreReportedOnceAndStillEndTheProcess) {
    TestSupport::TempDir dir("pinvale-crash");
    const std::filesystem::path file = dir.path / Platform::CrashReportFile::FileName;
    // The block runs in a child process, so the installed handlers vanish with it, while the
    // report file stays for the parent to read.
    EXPECT_EXIT(
        {
            CrashReporter::Install(file);
            std::raise(SIGFPE);
        },
        Crashed, "");
    EXPECT_EXIT(
        {
            CrashReporter::Install(file);
            []() noexcept { ThrowThrough(); }(); // past a noexcept frame: straight to terminate
        },
        Crashed, "");
    const std::string text = Read(file);
    // One report per child. Terminate ends in an abort, which raises a signal of its own, and that
    // must not add a third.
    EXPECT_EQ(Count(text, "=== crash\n"), 2) << text; // the abort after terminate is the same crash
    EXPECT_NE(text.find("fatal signal SIGFPE\n"), std::string::npos) << text;
    EXPECT_NE(text.find("uncaught exception: lane 3 lost its ball\n"), std::string::npos) << text;
}

TEST(CrashReporterTest, LivesAsLongAsItsComponentAndPutsTheHandlersBack) {
    struct sigaction before {};
    ::sigaction(SIGSEGV, nullptr, &before);
    const std::terminate_handler terminateBefore = std::get_terminate();
    {
        MediaTest::Harness h;
        h.Sc().CreateObject("Game").AddComponent<CrashReporter>();
        EXPECT_TRUE(CrashReporter::Installed());
        EXPECT_NE(std::get_terminate(), terminateBefore);
        EXPECT_TRUE(std::filesystem::exists(h.DataDir() / Platform::CrashReportFile::FileName));
    }
    EXPECT_FALSE(CrashReporter::Installed());
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(std::get_terminate(), terminateBefore);
}

} // namespace
