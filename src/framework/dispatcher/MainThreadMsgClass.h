#pragma once

namespace Quillon {

// A message waiting in a main-thread dispatcher's queue.
template <class Msg, class Param> struct MainThreadMsgClass {
    Msg currMsgId{};
    Param currParam{};
};

} // namespace Quillon
