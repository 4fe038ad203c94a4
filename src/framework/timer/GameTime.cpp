/*
 * Answers the timers' question for the current time from the installed source if there is one,
 * else from the engine, else with zero.
 */
#include "framework/timer/GameTime.h"

#include "engine/Runtime.h"

namespace Quillon {

namespace {
std::function<float()>& Source() {
    static std::function<float()> source;
    return source;
}
} // namespace

float GameTime::Now() {
    const auto& source = Source();
    if (source) return source();
    return Engine::Runtime::Exists() ? Engine::Time::Get().time : 0.0f;
}

void GameTime::SetSource(std::function<float()> source) {
    Source() = std::move(source);
}

} // namespace Quillon
