#pragma once

namespace Quillon {

// Payload of a preference change; one instance per preference dispatcher is reused.
template <class T> struct ChangeValue {
    T oldValue{};
    T newValue{};
};

} // namespace Quillon
