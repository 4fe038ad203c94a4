/*
 * Writes each log line to stderr if it is severe enough, then passes it to the listeners whatever
 * its severity. One LogState is shared by all threads, with separate mutexes for the subscriber
 * list and for stderr output. Subscribe and Unsubscribe replace the list as a whole, and Write
 * walks the list it picked up at the start.
 */
#include "engine/EngineLog.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

struct Subscriber {
    EngineLog::Token token;
    EngineLog::Listener listener;
};
using SubscriberList = std::vector<Subscriber>;

// Listeners are published copy-on-write: a writer logs against a snapshot, so subscribing or
// unsubscribing (even from inside a listener) never blocks or invalidates a running delivery.
struct LogState {
    std::mutex subscribersMutex;
    std::shared_ptr<const SubscriberList> subscribers = std::make_shared<SubscriberList>();
    EngineLog::Token nextToken = 1;
    std::mutex stderrMutex;
    std::atomic<int> stderrMinimum = 0; // a severity; above every level means silent
};

LogState& State() {
    // Built on first use and thread-safe by the language rules, so static initialisers elsewhere
    // can log too.
    static LogState state;
    return state;
}

// Has to stay above the highest value Severity returns, which is 2.
constexpr int kSilent = 100;

} // namespace

int EngineLog::Severity(LogLevel level) {
    switch (level) {
    case LogLevel::Log:
        return 0;
    case LogLevel::Warning:
        return 1;
    case LogLevel::Error:
    case LogLevel::Assert:
    case LogLevel::Exception:
        return 2;
    }
    // Reached only by a number cast to LogLevel that matches no enumerator; it counts as most
    // severe.
    return 2;
}

std::string_view EngineLog::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "Error";
    case LogLevel::Assert:
        return "Assert";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Log:
        return "Log";
    case LogLevel::Exception:
        return "Exception";
    }
    return "Log";
}

void EngineLog::SetStderrMinimum(std::optional<LogLevel> minimum) {
    State().stderrMinimum = minimum ? Severity(*minimum) : kSilent;
}

void EngineLog::Write(LogLevel level, std::string_view text, std::string_view stackTrace) {
    LogState& state = State();
    // With a minimum of Warning (1), Log (0) is skipped and Assert (2) is printed. Relaxed order
    // is enough because no other data depends on this number.
    if (Severity(level) >= state.stderrMinimum.load(std::memory_order_relaxed)) {
        // Held over both prints, so a stack trace stays directly below its line.
        std::lock_guard lock(state.stderrMutex);
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LevelName(level).size()),
                     LevelName(level).data(), static_cast<int>(text.size()), text.data());
        if (!stackTrace.empty())
            std::fprintf(stderr, "%.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
    }

    std::shared_ptr<const SubscriberList> snapshot;
    {
        // Covers only the pointer copy. Were it held during delivery, a listener that subscribes
        // would deadlock on this non-recursive mutex.
        std::lock_guard lock(state.subscribersMutex);
        snapshot = state.subscribers;
    }
    if (snapshot->empty()) return;
    const std::string textCopy(text);
    const std::string stackCopy(stackTrace);
    for (const Subscriber& s : *snapshot) {
        try {
            s.listener(level, textCopy, stackCopy);
        } catch (const std::exception& e) {
            // Logging the failure through ourselves could recurse forever.
            std::lock_guard lock(state.stderrMutex);
            std::fprintf(stderr, "[Error] log listener failed: %s\n", e.what());
        } catch (...) {
            std::lock_guard lock(state.stderrMutex);
            std::fprintf(stderr, "[Error] log listener failed\n");
        }
    }
}

EngineLog::Token EngineLog::Subscribe(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.subscribersMutex);
    // Copied rather than edited, since a running Write may be iterating the current list.
    auto next = std::make_shared<SubscriberList>(*state.subscribers);
    const Token token = state.nextToken++;
    next->push_back({token, std::move(listener)});
    state.subscribers = std::move(next);
    return token;
}

void EngineLog::Unsubscribe(Token token) {
    LogState& state = State();
    std::lock_guard lock(state.subscribersMutex);
    auto next = std::make_shared<SubscriberList>(*state.subscribers);
    // An unknown token removes nothing. A delivery already under way keeps its snapshot and can
    // still call the removed listener after this returns.
    std::erase_if(*next, [token](const Subscriber& s) { return s.token == token; });
    state.subscribers = std::move(next);
}

} // namespace Engine
