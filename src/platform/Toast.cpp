/*
 * Sends each toast to the single installed presenter, or to the log while there is none;
 * installing another presenter replaces the previous one.
 */
#include "platform/Toast.h"

#include "engine/EngineLog.h"

namespace Platform::Toast {

namespace {

Presenter& Current() {
    static Presenter presenter;
    return presenter;
}

} // namespace

void SetPresenter(Presenter presenter) {
    Current() = std::move(presenter);
}

void Show(const std::string& text) {
    if (Current()) {
        Current()(text);
        return;
    }
    Engine::EngineLog::Info("[Toast]" + text);
}

} // namespace Platform::Toast
