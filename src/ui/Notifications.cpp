#include "ui/Notifications.h"

#include "config/localisation/TranslatorTools.h"
#include "framework/log/LogUtil.h"
#include "numbers/BigIntExtension.h"
#include "numbers/MathUtil.h"
#include "ui/xNotifications.h"

#include <fmt/format.h>

#include <utility>

namespace ProjectApp {

// Turns a draw into an index: 0.5 with a count of 4 gives 2. The count must be above 0, or count -
// 1 wraps around.
std::size_t Notifications::Pick(const std::function<float()>& random, std::size_t count) {
    const auto i = static_cast<std::size_t>(random() * static_cast<float>(count));
    return i < count ? i : count - 1; // a draw that rounds up to 1 stays in range
}

void Notifications::Launch(const Quillon::BigInteger& dayIncome, std::vector<std::string>& texts) {
    Launch(dayIncome, texts, &Quillon::MathUtil::RandomZeroOne);
}

void Notifications::Launch(const Quillon::BigInteger& dayIncome, std::vector<std::string>& texts,
                           const std::function<float()>& random) {
    for (std::size_t i = texts.size(); i > 1; --i)
        std::swap(texts[i - 1], texts[Pick(random, i)]);
    xNotifications::CancelAll();
    const std::string amount = Quillon::BigIntExtension::ToEString(dayIncome, 8);
    // The plural form by the amount; past 64 bits the last six digits (and the size) still tell
    // the form of any language's rules.
    static const Quillon::BigInteger kBig("1000000000000000000"), kTail(1000000);
    const std::int64_t count = dayIncome < kBig ? Quillon::BigInteger::ToInt64(dayIncome)
                                                : Quillon::BigInteger::ToInt64(dayIncome % kTail + kTail);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string text = TranslatorTools::GetTranslate(texts[Pick(random, texts.size())], count);
        std::string shown = text;
        try {
            shown = fmt::format(fmt::runtime(text), amount);
        } catch (const fmt::format_error& e) {
            // A broken translation still reminds the player; it only lacks the amount.
            Quillon::LogUtil::LogWarningFormat("[Notifications]bad text {0}: {1}", text, e.what());
        }
        xNotifications::Add(shown, HoursApart * static_cast<std::int64_t>(i + 1), 3600);
    }
}

} // namespace ProjectApp
