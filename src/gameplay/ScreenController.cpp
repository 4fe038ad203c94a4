/*
 * Keeps the list of live adapters and reapplies them on request; it does not own them.
 */
#include "gameplay/ScreenController.h"

#include <algorithm>

#include "gameplay/ScreenAdapter.h"

namespace ProjectApp {

std::vector<ScreenAdapter*>& ScreenController::Adapters() {
    // Created on first use, so registration does not depend on static initialization order.
    static std::vector<ScreenAdapter*> adapters;
    return adapters;
}

void ScreenController::Register(ScreenAdapter& adapter) {
    Adapters().push_back(&adapter);
}

void ScreenController::Unregister(ScreenAdapter& adapter) {
    auto& list = Adapters();
    list.erase(std::remove(list.begin(), list.end(), &adapter), list.end());
}

void ScreenController::AdaptAll() {
    // Adapt must not register or unregister adapters during this loop.
    for (ScreenAdapter* adapter : Adapters())
        adapter->Adapt();
}

} // namespace ProjectApp
