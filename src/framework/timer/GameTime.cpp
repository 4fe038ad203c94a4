#include "framework/timer/GameTime.h"

#include "engine/Clock.h"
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

float GameTime::RealNow() {
    if (!Engine::Runtime::Exists()) return Now();
    const std::int64_t elapsed =
        Engine::Clock::Current().MonotonicMilliseconds() - Engine::Time::Get().startupMonotonicMilliseconds;
    return static_cast<float>(static_cast<double>(elapsed) / 1000.0);
}

void GameTime::SetSource(std::function<float()> source) {
    Source() = std::move(source);
}

} // namespace Quillon
