/*
 * A process-wide queued dispatcher, separate from ChannelDispatcher, whose messages wait for the
 * main thread's Update.
 */
#pragma once
#include <any>
#include <cstdint>

#include "framework/dispatcher/BaseMainThreadDispatcher.h"

namespace Quillon {

class MainThreadDispatcher : public BaseMainThreadDispatcher<MainThreadDispatcher, std::uint32_t, std::any> {
public:
    static constexpr const char* TypeName = "MainThreadDispatcher";
};

} // namespace Quillon
