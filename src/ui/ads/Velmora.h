#pragma once
// Forwards the game's custom analytics events ("Ads", "LevelUp", "PickedUpBonus", "BuyLine") to
// the ad SDK's custom-event log. SendAnalytic works with or without the component in the scene.
#include "engine/Component.h"

#include <map>
#include <string>

namespace ProjectApp {

class Velmora : public Engine::Component {
public:
    static Velmora* Instance();

    static void SendAnalytic(const std::string& key, const std::map<std::string, std::string>& params);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace ProjectApp
