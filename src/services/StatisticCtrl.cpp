/*
 * Subscribes to changes of the coin preference and reports each decrease.
 */
#include "services/StatisticCtrl.h"

#include "channel/FBStatisticUtil.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/PreferencesDispatcher.h"
#include "services/PreferencesMsg.h"

namespace ProjectApp {

void StatisticCtrl::AddListener() {
    listeners += Quillon::CoinPreferencesDispatcher::Instance().Subscribe(
        PreferencesMsg::coin, Quillon::MakeDelegate<&StatisticCtrl::OnCoinChange>(this));
}

void StatisticCtrl::RemoveListener() {
    listeners.Clear();
}

// A fall from 500 to 450 gives -50 and is reported; a rise or an unchanged value gives zero or
// more and is ignored.
void StatisticCtrl::OnCoinChange(const Quillon::ChangeValue<double>& change) {
    const double spent = change.newValue - change.oldValue;
    if (spent < 0) FBStatisticUtil::SpendCreditsEvent(FBMoneyType::Coin, "Coin_Null", spent);
}

} // namespace ProjectApp
