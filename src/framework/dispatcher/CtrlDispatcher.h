/*
 * A process-wide immediate dispatcher with its own listener maps, separate from AppDispatcher's.
 */
#pragma once
#include <any>
#include <cstdint>

#include "framework/dispatcher/BaseDispatcher.h"

namespace Quillon {

class CtrlDispatcher : public BaseDispatcher<CtrlDispatcher, std::uint32_t, std::any> {};

} // namespace Quillon
