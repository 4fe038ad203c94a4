#pragma once
// The base of every configuration row. Rows are read from one JSON object each: members the row
// does not know are ignored, and a member that is absent (or null) leaves the field at zero.
#include <cstdint>
#include <string>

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

    // Throws nlohmann::json::exception when a present member does not convert to its field.
    virtual void Read(const nlohmann::json& row);

    std::int32_t index = 0;
    std::int32_t id = 0;
    std::string key;

protected:
    template <class F> static void ReadField(const nlohmann::json& row, const char* name, F& field) {
        auto it = row.find(name);
        if (it != row.end() && !it->is_null()) it->get_to(field);
    }
};

} // namespace Quillon
