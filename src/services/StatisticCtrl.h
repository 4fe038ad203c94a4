/*
 * Declares a controller whose subscription is held in a member list, filled by AddListener and
 * emptied by RemoveListener.
 */
#pragma once
// Reports coin spending as the standard spent-credits event.
#include "framework/dispatcher/ChangeValue.h"
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"

namespace ProjectApp {

class StatisticCtrl : public Quillon::BaseCtrl {
public:
    static inline StatisticCtrl* Instance = nullptr;

protected:
    void OnInit() override { Instance = this; }
    void OnDispose() override {
        // Cleared only if it still points here, so disposing an older instance does not wipe out a
        // newer one's registration.
        if (Instance == this) Instance = nullptr;
    }
    void AddListener() override;
    void RemoveListener() override;
    void AddServerListener() override {}
    void RemoveServerListener() override {}

private:
    void OnCoinChange(const Quillon::ChangeValue<double>& change);

    Quillon::Subscriptions listeners;
};

} // namespace ProjectApp
