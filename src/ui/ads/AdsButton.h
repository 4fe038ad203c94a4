#pragma once
// The video buttons of the game's windows: an xAdsButton under the name the scene uses.
#include "ui/ads/xAdsButton.h"

namespace ProjectApp {

class AdsButton : public xAdsButton {};

} // namespace ProjectApp
