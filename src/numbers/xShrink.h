#pragma once
// Compact amount texts for the screens: "1.5K", "12.35M", grouped digits, and the animated
// count-up of a label.
#include "engine/Component.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Label.h"
#include "numbers/BigInteger.h"
#include "numbers/Convert.h"
#include "numbers/NumberText.h"

#include "framework/Exceptions.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

namespace Tolvix {

class xShrink {
public:
    // One decimal from 100 K, 100 M, 10 B, 10 T, 10 Qa and 10 Qi up, two below; plain grouped
    // digits under 1000 (and for negative values).
    static std::string ShrinkWorker(std::int64_t value);

    // ShrinkWorker of the value converted to 64 bits: floating values round to nearest, ties to
    // even; a value outside the range raises OverflowException.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static std::string Shrink(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            return ShrinkWorker(Quillon::Convert::ToInt64(double(value)));
        } else if constexpr (std::is_unsigned_v<T>) {
            if (std::uint64_t(value) > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                throw Quillon::OverflowException("Value was either too large or too small for an Int64.");
            return ShrinkWorker(std::int64_t(value));
        } else {
            return ShrinkWorker(std::int64_t(value));
        }
    }

    // "{0:N0}": whole number with thousands separators.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static std::string Format(T value) {
        if constexpr (std::is_floating_point_v<T>)
            return Quillon::NumberText::GroupedRounded(double(value));
        else if constexpr (std::is_signed_v<T>)
            return Quillon::NumberText::Grouped(std::int64_t(value));
        else
            return Quillon::NumberText::Grouped(std::uint64_t(value));
    }
    static std::string Format(const Quillon::BigInteger& value) {
        return Quillon::NumberText::Grouped(value.ToString());
    }

    // Counts the label up to ToValue in 20 steps of ToValue / 20, one step every Speed seconds
    // of game time, playing "Add" on MyAnimator (when given) at each step; the last text is
    // always ToValue itself. Runs as a routine of Value, so it stops when Value is disabled or
    // destroyed; it also stops when the label goes, and skips the animator once that has gone.
    static Engine::RoutineHandle SmoothShrink(Engine::Component& Value, Engine::Label& ToLabel,
                                              Quillon::BigInteger ToValue, float Speed,
                                              Engine::Animator* MyAnimator = nullptr);
};

} // namespace Tolvix
