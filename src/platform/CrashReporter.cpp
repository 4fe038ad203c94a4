/*
 * Writes a short crash record to a file descriptor opened in advance, then lets the process die
 * through the handlers that were there before. Install saves those handlers and puts OnSignal and
 * OnTerminate in their place; Uninstall puts them back. All state is process-wide, so the
 * component's Awake and OnDestroy merely switch it on and off.
 */
#include "platform/CrashReporter.h"

#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "platform/CrashReportFile.h"

namespace Platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Opened before anything goes wrong: a signal handler may only write to what is already open.
int reportFd = -1;
// Entry i holds the earlier action for kSignals[i]; the two arrays must keep the same order.
struct sigaction previous[kSignalCount];
std::terminate_handler previousTerminate = nullptr;
bool installed = false;

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "SIGABRT";
    }
}

// Used inside a signal handler, so it sticks to strlen and write, without allocation or stdio. The
// loop continues after a partial write and gives up on an error.
void WriteAll(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0 && reportFd >= 0) {
        const ssize_t n = ::write(reportFd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The signal stays blocked while its handler runs, so the raise at the end takes effect once this
// returns. By then the earlier action is back in place, and that one receives it.
void OnSignal(int sig) {
    WriteAll("=== crash\nfatal signal ");
    WriteAll(SignalName(sig));
    WriteAll("\n\n");
    // Hand the signal on as if this handler had never been there.
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig) ::sigaction(sig, &previous[i], nullptr);
    ::raise(sig);
}

// An exception derived from std::exception adds its text, as in "uncaught exception: bad file";
// one of another type keeps the plain wording.
void OnTerminate() {
    std::string what = "uncaught exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
        } catch (...) {
        }
    } else {
        what = "terminate without an exception";
    }
    const std::string report = "=== crash\n" + what + "\n\n";
    WriteAll(report.c_str());
    // The abort that follows is this same crash: report it once.
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == SIGABRT) ::sigaction(SIGABRT, &previous[i], nullptr);
    if (previousTerminate) previousTerminate();
    // Reached when there was no earlier terminate handler, or when it returned.
    std::abort();
}

} // namespace

void CrashReporter::Install(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return; // nowhere to write: the crash goes unreported rather than the game down
    // The old file is closed only after the new one has opened, so a failed move leaves reports
    // going to the old file.
    if (reportFd >= 0) ::close(reportFd);
    reportFd = fd;
    // Saving the handlers a second time would store OnSignal as its own predecessor, and a crash
    // would then be handed back to it over and over.
    if (installed) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Runs the handler on the thread's alternate stack if it has set one up; after a stack
    // overflow the normal stack has no room left.
    action.sa_flags = SA_ONSTACK;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &previous[i]);
    previousTerminate = std::set_terminate(OnTerminate);
    installed = true;
}

void CrashReporter::Uninstall() {
    if (!installed) return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    std::set_terminate(previousTerminate);
    previousTerminate = nullptr;
    installed = false;
    // Closed last, once neither handler can be entered through these registrations any more.
    if (reportFd >= 0) ::close(reportFd);
    reportFd = -1;
}

bool CrashReporter::Installed() {
    return installed;
}

void CrashReporter::Awake() {
    Install(Engine::Runtime::Current().GetApplication().DataPath() / CrashReportFile::FileName);
}

void CrashReporter::OnDestroy() {
    Uninstall();
}

} // namespace Platform
