#pragma once
// The base of every configuration row. Rows are read from one JSON object each: members the row
// does not know are ignored, and a member that is absent (or null) leaves the field at zero.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Exceptions.h"

#include <nlohmann/json.hpp>

namespace Quillon {

struct BaseVOField {
    static constexpr const char* index = "index";
    static constexpr const char* id = "id";
    static constexpr const char* key = "key";
};

class BaseVO {
public:
    virtual ~BaseVO() = default;

    virtual std::string FileName() const { return {}; }
    virtual std::string VOName() const { return {}; }

    // Throws nlohmann::json::exception when a present member does not convert to its field, and
    // OverflowException when a number does not fit it.
    virtual void Read(const nlohmann::json& row);

    std::int32_t index = 0;
    std::int32_t id = 0;
    std::string key;

protected:
    template <class F> static void ReadField(const nlohmann::json& row, const char* name, F& field) {
        auto it = row.find(name);
        if (it == row.end() || it->is_null()) return;
        if constexpr (IsNumber<F>) {
            if (it->is_number()) {
                field = ReadNumber<F>(*it, name);
                return;
            }
        } else if constexpr (IsNumberList<F>::value) {
            if (it->is_array()) {
                using T = typename F::value_type;
                F list;
                list.reserve(it->size());
                for (const nlohmann::json& e : *it)
                    list.push_back(e.is_number() ? ReadNumber<T>(e, name) : e.get<T>());
                field = std::move(list);
                return;
            }
        }
        it->get_to(field);
    }

private:
    template <class T> static constexpr bool IsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
    template <class T> struct IsNumberList : std::false_type {};
    template <class T> struct IsNumberList<std::vector<T>> : std::bool_constant<IsNumber<T>> {};

    // A number converts to its field only when it fits: converting one beyond the field's range
    // is undefined, and a table is data from outside. A fraction for a whole-number field is cut
    // toward zero, as the JSON reader does.
    template <class F> static F ReadNumber(const nlohmann::json& value, const char* name) {
        if constexpr (std::is_integral_v<F>) {
            if (value.is_number_unsigned()) {
                const auto u = value.get<std::uint64_t>();
                if (std::in_range<F>(u)) return static_cast<F>(u);
            } else if (value.is_number_integer()) {
                const auto i = value.get<std::int64_t>();
                if (std::in_range<F>(i)) return static_cast<F>(i);
            } else {
                const double d = value.get<double>();
                if (d > double(std::numeric_limits<F>::min()) - 1 &&
                    d < double(std::numeric_limits<F>::max()) + 1)
                    return static_cast<F>(d);
            }
        } else {
            const double d = value.get<double>();
            if (std::fabs(d) <= double(std::numeric_limits<F>::max())) return static_cast<F>(d);
        }
        throw OverflowException(std::string("configuration field \"") + name + "\" holds " + value.dump() +
                                ", out of its range");
    }
};

} // namespace Quillon
