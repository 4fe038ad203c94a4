#pragma once
// A value of type V made distinct by the tag type, so that two quantities of the same
// representation cannot be mixed up. It orders, compares and hashes as V does.
#include <functional>
#include <sstream>
#include <string>

namespace Tolvix {

template <typename Tag, typename V> class CustomValueType {
public:
    CustomValueType() = default;
    explicit CustomValueType(V value) : _value(std::move(value)) {}

    const V& Value() const { return _value; }

    std::string ToString() const {
        std::ostringstream out;
        out << _value;
        return out.str();
    }
    bool Equals(const CustomValueType& other) const { return _value == other._value; }
    std::size_t GetHashCode() const { return std::hash<V>{}(_value); }

    friend bool operator==(const CustomValueType& a, const CustomValueType& b) {
        return a._value == b._value;
    }
    friend bool operator!=(const CustomValueType& a, const CustomValueType& b) {
        return !(a._value == b._value);
    }
    friend bool operator<(const CustomValueType& a, const CustomValueType& b) { return a._value < b._value; }
    friend bool operator>(const CustomValueType& a, const CustomValueType& b) { return b._value < a._value; }
    friend bool operator<=(const CustomValueType& a, const CustomValueType& b) { return a < b || a == b; }
    friend bool operator>=(const CustomValueType& a, const CustomValueType& b) { return a > b || a == b; }

protected:
    V _value{};
};

} // namespace Tolvix
