/*
 * Turns 64-bit amounts into short suffixed texts and animates a label towards a big-integer
 * target. ShrinkWorker tests the Qi limits first, then the table from the largest threshold down,
 * and falls back to grouped digits. SmoothShrink hands its work to CountUp, which runs on after
 * the call returns and so holds the label and animator through handles it can test.
 */
#include "numbers/xShrink.h"

#include "numbers/BigIntExtension.h"

namespace Tolvix {

namespace {

struct Step {
    std::int64_t threshold;
    int decimals;
    const char* suffix;
    double divisor;
};

// Below the Qi steps: checked in order, first match wins.
constexpr Step Steps[] = {
    {10'000'000'000'000'000, 1, "Qa", 1e15},
    {1'000'000'000'000'000, 2, "Qa", 1e15},
    {10'000'000'000'000, 1, "T", 1e12},
    {1'000'000'000'000, 2, "T", 1e12},
    {10'000'000'000, 1, "B", 1e9},
    {1'000'000'000, 2, "B", 1e9},
    {100'000'000, 1, "M", 1e6},
    {1'000'000, 2, "M", 1e6},
    {100'000, 1, "K", 1e3},
    {1'000, 2, "K", 1e3},
};

Engine::Routine CountUp(Engine::Handle<Engine::Label> label, Quillon::BigInteger target, float speed,
                        Engine::Handle<Engine::Animator> animator) {
    // Whole-number division: a target of 50 gives 2, so the count runs 0, 2, 4 up to 38 and then
    // jumps to 50. Targets from 1 to 19 stay at 0 until the last pass.
    const Quillon::BigInteger add = target / 20;
    for (int i = 0; i <= 20; ++i) {
        if (!label) co_return;
        label->SetText(i == 20 ? target.ToString() : Quillon::BigIntExtension::ToEString(add * i, 8));
        if (animator) animator->Play("Add");
        co_await Engine::WaitSeconds(speed);
    }
}

} // namespace

std::string xShrink::ShrinkWorker(std::int64_t value) {
    // The two largest thresholds compare as 64-bit floats; 10^19 lies beyond every signed 64-bit
    // value, so one decimal of Qi never shows.
    const double v = double(value);
    if (v >= 1e19) return Quillon::NumberText::Optional(v / 1e18, 1) + "Qi";
    if (v >= 1e18) return Quillon::NumberText::Optional(v / 1e18, 2) + "Qi";
    for (const Step& step : Steps) {
        // 150,000 misses 1,000,000 but meets 100,000, so it becomes 150 with one decimal and "K".
        if (value >= step.threshold)
            return Quillon::NumberText::Optional(v / step.divisor, step.decimals) + step.suffix;
    }
    return Quillon::NumberText::Grouped(value);
}

Engine::RoutineHandle xShrink::SmoothShrink(Engine::Component& Value, Engine::Label& ToLabel,
                                            Quillon::BigInteger ToValue, float Speed,
                                            Engine::Animator* MyAnimator) {
    return Value.StartRoutine(CountUp(ToLabel, std::move(ToValue), Speed, MyAnimator));
}

} // namespace Tolvix
