/*
 * Gives callers without a Time reference the current Runtime's one.
 */
#include "engine/Time.h"

#include "engine/Runtime.h"

namespace Engine {

Time& Time::Get() {
    return Runtime::Current().GetTime();
}

} // namespace Engine
