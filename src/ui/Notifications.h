#pragma once
// The come-back notifications scheduled when the game goes to the background: one a day for as
// many days as there are texts, at 24, 48, 72 ... hours, each a text drawn at random (the same
// one may come twice) that names a day's offline income.
//
//   Notifications::Launch(CalculateOfflineIncome(1440), NotificationsTexts);
#include "numbers/BigInteger.h"

#include <functional>
#include <string>
#include <vector>

namespace ProjectApp {

class Notifications {
public:
    static constexpr std::int64_t HoursApart = 24;

    // `texts` are translation keys whose texts hold {0}; they are shuffled in place. `random`
    // draws uniformly in [0, 1).
    static void Launch(const Quillon::BigInteger& dayIncome, std::vector<std::string>& texts,
                       const std::function<float()>& random);
    static void Launch(const Quillon::BigInteger& dayIncome, std::vector<std::string>& texts);

private:
    static std::size_t Pick(const std::function<float()>& random, std::size_t count);
};

} // namespace ProjectApp
