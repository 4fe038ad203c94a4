#pragma once
#include <cstdint>

namespace QuillonPlugin {

// Build channel.
enum class ChannelType : std::int32_t { LocalDebug = 0, NetCheck = 1, NetRelease = 2 };

} // namespace QuillonPlugin
