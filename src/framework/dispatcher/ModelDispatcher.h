/*
 * A process-wide immediate dispatcher; equal message numbers on other dispatchers never reach its
 * listeners.
 */
#pragma once
#include <any>
#include <cstdint>

#include "framework/dispatcher/BaseDispatcher.h"

namespace Quillon {

class ModelDispatcher : public BaseDispatcher<ModelDispatcher, std::uint32_t, std::any> {};

} // namespace Quillon
