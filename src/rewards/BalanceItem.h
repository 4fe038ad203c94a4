#pragma once
// One row of the redemption history: when, how much and in which state.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Engine {
class Label;
class Transform;
} // namespace Engine

namespace ProjectApp {

class BalanceItem : public Engine::Component {
public:
    static BalanceItem& Create(Engine::Transform& parent);

    void Refresh(const std::string& time, const std::string& gift, std::int32_t status);
    // The translation key and colour of a status; other values show an empty text in white.
    static std::string StatusKey(std::int32_t status);

    Engine::Label* TimeLabel = nullptr;
    Engine::Label* GiftLabel = nullptr;
    Engine::Label* StatusLabel = nullptr;
};

} // namespace ProjectApp
