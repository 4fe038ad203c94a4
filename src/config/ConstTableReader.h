#pragma once
// Fills one constant of a key/value table: from the row with the constant's id when there is one,
// else from the built-in default.
#include <cstdint>
#include <string>

#include "config/StaticValueText.h"

namespace ProjectApp {

template <class Model> class ConstTableReader {
public:
    explicit ConstTableReader(const Model& model) : m_model(model) {}

    void Read(std::int32_t id, std::int32_t& field, std::int32_t fallback) const {
        const auto* vo = m_model.GetVO(id);
        field = vo ? StaticValueText::ToInt(StaticValueText::Of(vo->staticValue)) : fallback;
    }
    void Read(std::int32_t id, float& field, float fallback) const {
        const auto* vo = m_model.GetVO(id);
        field = vo ? StaticValueText::ToFloat(StaticValueText::Of(vo->staticValue)) : fallback;
    }
    void Read(std::int32_t id, std::string& field, const std::string& fallback) const {
        const auto* vo = m_model.GetVO(id);
        field = vo ? StaticValueText::Of(vo->staticValue) : fallback;
    }

private:
    const Model& m_model;
};

} // namespace ProjectApp
