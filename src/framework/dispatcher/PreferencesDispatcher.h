#pragma once
// Preference change dispatchers, keyed by the preference field name. Each reuses one
// ChangeValue record for every change it announces.
#include <any>
#include <string>

#include "framework/dispatcher/BaseDispatcher.h"
#include "framework/dispatcher/ChangeValue.h"

namespace Quillon {

template <class T>
class PreferencesDispatcher : public BaseDispatcher<PreferencesDispatcher<T>, std::string, ChangeValue<T>> {
public:
    ChangeValue<T> changeValue;
};

// The coin balance has a double-valued dispatcher of its own.
class CoinPreferencesDispatcher
    : public BaseDispatcher<CoinPreferencesDispatcher, std::string, ChangeValue<double>> {
public:
    ChangeValue<double> changeValue;
};

using BoolPreferencesDispatcher = PreferencesDispatcher<bool>;
using IntPreferencesDispatcher = PreferencesDispatcher<int>;
using LongPreferencesDispatcher = PreferencesDispatcher<long long>;
using FloatPreferencesDispatcher = PreferencesDispatcher<float>;
using DoublePreferencesDispatcher = PreferencesDispatcher<double>;
using ObjectPreferencesDispatcher = PreferencesDispatcher<std::any>;

} // namespace Quillon
