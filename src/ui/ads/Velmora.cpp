#include "ui/ads/Velmora.h"

#include "platform/VelmoraSdk.h"

namespace ProjectApp {

namespace {
Engine::Handle<Velmora>& Current() {
    static Engine::Handle<Velmora> current;
    return current;
}
} // namespace

Velmora* Velmora::Instance() {
    return Current().get();
}

void Velmora::Awake() {
    // The first one stays, like the ads controller it comes with.
    if (!Current().alive()) Current() = *this;
}

void Velmora::OnDestroy() {
    if (Current().get() == this) Current() = {};
}

void Velmora::SendAnalytic(const std::string& key, const std::map<std::string, std::string>& params) {
    Platform::VelmoraSdk::Instance().LogCustomEvent(key, params);
}

} // namespace ProjectApp
