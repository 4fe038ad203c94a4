/*
 * Writes engine log lines and the message of a fatal error to two files made afresh by each Init,
 * in debug versions only. Engine messages arrive through a subscription, and errors are also sent
 * to the channel; a process-wide terminate handler finds the manager through g_terminateTarget.
 * fileLock guards the streams and g_terminateLock the handler state. Init and Close never hold
 * both, while OnTerminate takes g_terminateLock first and fileLock inside it.
 */
#include "framework/log/LogMgr.h"

#include <any>
#include <exception>
#include <filesystem>

#include <fmt/format.h>

#include "framework/Exceptions.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/PathConst.h"
#include "framework/time/DateTimeMgr.h"

namespace Quillon {

namespace {

std::mutex g_terminateLock;
LogMgr* g_terminateTarget = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

// Records what ended the process before the default handler aborts it.
[[noreturn]] void OnTerminate() {
    std::string message = "terminate called without an active exception";
    // current_exception is null when terminate was called with no exception in flight; the default
    // message then stays. Rethrowing is the way to reach what() of an exception held by pointer.
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            message = "unknown exception";
        }
    }
    {
        // Holding the lock keeps Close from clearing the target during the write.
        std::lock_guard lock(g_terminateLock);
        if (g_terminateTarget) g_terminateTarget->OnUnhandledError(message);
    }
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

} // namespace

std::string LogMgr::LevelTag(Engine::LogLevel level) {
    switch (level) {
    case Engine::LogLevel::Error:
    case Engine::LogLevel::Exception:
        return "ERROR";
    case Engine::LogLevel::Assert:
        return "DEBUG";
    case Engine::LogLevel::Warning:
        return "WARN";
    case Engine::LogLevel::Log:
        return "INFO";
    }
    return "";
}

std::string LogMgr::LevelName(Engine::LogLevel level) {
    return std::string(Engine::EngineLog::LevelName(level));
}

std::string LogMgr::Now() {
    return DateTimeMgr::GetCurrDateTime().Format("HH:mm:ss");
}

void LogMgr::Init() {
    if (!AppConst::IsDebugVersion) return;
    Close(); // a second Init starts over
    const std::string dir = PathConst::LogDir();
    receivedPath =
        dir + DateTimeMgr::GetCurrDateTime().Format("yyyy-MM-dd HH.mm.ss") + PathConst::ReceivedLog;
    unhandledPath =
        dir + DateTimeMgr::GetCurrDateTime().Format("yyyy-MM-dd HH.mm.ss") + PathConst::UnhandledLog;
    // Only this start's two files remain.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::lock_guard lock(fileLock);
        logFileWriter.open(receivedPath, std::ios::out | std::ios::trunc);
        exceptionLogFileWriter.open(unhandledPath, std::ios::out | std::ios::trunc);
        // Checked before the subscription and the handler are set up, so a failed open leaves
        // nothing registered.
        if (!logFileWriter || !exceptionLogFileWriter) {
            logFileWriter.close();
            exceptionLogFileWriter.close();
            throw InvalidOperationException("[LogMgr]cannot create the log files in " + dir);
        }
    }
    logToken =
        Engine::EngineLog::Subscribe([this](Engine::LogLevel level, const std::string& text,
                                            const std::string& stack) { OnEngineLog(level, text, stack); });
    subscribed = true;
    std::lock_guard lock(g_terminateLock);
    g_terminateTarget = this;
    std::terminate_handler previous = std::set_terminate(&OnTerminate);
    // Storing OnTerminate as its own predecessor would make it call itself without end, so the
    // saved handler is kept if it was already installed.
    if (previous != &OnTerminate) g_previousTerminate = previous;
}

void LogMgr::OnEngineLog(Engine::LogLevel level, const std::string& condition,
                         const std::string& stackTrace) {
    if (level == Engine::LogLevel::Error || level == Engine::LogLevel::Exception) {
        // For an Exception with the text boom the report reads "EXCEPTION: boom", a line break,
        // the stack, then "|->EndReportError". Existing() may return null, and then only the file
        // gets the message.
        const char* prefix = level == Engine::LogLevel::Error ? "ERROR: " : "EXCEPTION: ";
        if (ChannelDispatcher* channel = ChannelDispatcher::Existing())
            channel->Dispatch(ChannelRawMsg::ReportError,
                              std::any(prefix + condition + "\n" + stackTrace + "|->EndReportError"));
    }
    const std::string line =
        fmt::format("[{0}] [{1}] ({2}): {3}\n", Now(), LevelTag(level), LevelName(level), condition);
    std::lock_guard lock(fileLock);
    if (!logFileWriter.is_open()) return;
    logFileWriter << line;
    logFileWriter.flush();
}

void LogMgr::OnUnhandledError(const std::string& message) {
    const std::string line = fmt::format("[{0}] [ERROR] (UnresolvedException): {1}\n", Now(), message);
    std::lock_guard lock(fileLock);
    if (!exceptionLogFileWriter.is_open()) return;
    exceptionLogFileWriter << line;
    // The process is about to end, so the line must not stay in the buffer.
    exceptionLogFileWriter.flush();
}

void LogMgr::Close() {
    // The flag lets Close run before any subscription and twice in a row, as Init and Dispose both
    // call it.
    if (subscribed) Engine::EngineLog::Unsubscribe(logToken);
    subscribed = false;
    {
        std::lock_guard lock(g_terminateLock);
        // Another LogMgr may have taken the target over; its handler must then stay installed.
        if (g_terminateTarget == this) {
            g_terminateTarget = nullptr;
            std::set_terminate(g_previousTerminate);
        }
    }
    std::lock_guard lock(fileLock);
    logFileWriter.close();
    exceptionLogFileWriter.close();
}

void LogMgr::Dispose() {
    Close();
    BaseMgr<LogMgr>::Dispose();
}

} // namespace Quillon
