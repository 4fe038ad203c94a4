/*
 * A process-wide immediate dispatcher keyed by 32-bit numbers, with std::any payloads.
 */
#pragma once
#include <any>
#include <cstdint>

#include "framework/dispatcher/BaseDispatcher.h"

namespace Quillon {

class AppDispatcher : public BaseDispatcher<AppDispatcher, std::uint32_t, std::any> {};

} // namespace Quillon
