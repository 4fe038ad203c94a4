/*
 * A process-wide immediate dispatcher whose listeners run inside the Dispatch call itself.
 */
#pragma once
#include <any>
#include <cstdint>

#include "framework/dispatcher/BaseDispatcher.h"

namespace Quillon {

class GamePlayDispatcher : public BaseDispatcher<GamePlayDispatcher, std::uint32_t, std::any> {};

} // namespace Quillon
