/*
 * A process-wide queued dispatcher: any thread may post, and listeners run on the main thread's
 * per-frame drain.
 */
#pragma once
#include <any>
#include <cstdint>

#include "framework/dispatcher/BaseMainThreadDispatcher.h"

namespace Quillon {

class ChannelDispatcher : public BaseMainThreadDispatcher<ChannelDispatcher, std::uint32_t, std::any> {
public:
    static constexpr const char* TypeName = "ChannelDispatcher";
};

} // namespace Quillon
