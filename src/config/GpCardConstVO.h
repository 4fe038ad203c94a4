#pragma once
// A row of the key/value table "GpCardConst": the constant's number is the row id.
#include <string>

#include "framework/config/BaseVO.h"
#include "framework/config/ConfigConst.h"

namespace ProjectApp {

struct GpCardConstVOField : Quillon::BaseVOField {
    static constexpr const char* staticKey = "staticKey";
    static constexpr const char* staticValue = "staticValue";
};

class GpCardConstVO : public Quillon::BaseVO {
public:
    std::string FileName() const override { return "Config"; }
    std::string VOName() const override { return Quillon::ConfigConst::GpCardConst; }
    void Read(const nlohmann::json& row) override {
        BaseVO::Read(row);
        ReadField(row, GpCardConstVOField::staticKey, staticKey);
        if (auto it = row.find(GpCardConstVOField::staticValue); it != row.end()) staticValue = *it;
    }

    std::string staticKey;
    nlohmann::json staticValue; // any JSON value, read through its text form
};

} // namespace ProjectApp
