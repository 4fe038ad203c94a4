/*
 * Gives the shared reward-card row the table name gpCard2; columns and reading come from
 * baseGpCardVO.
 */
#pragma once
#include "config/baseGpCardVO.h"

namespace ProjectApp {

struct gpCard2VOField : baseGpCardVOField {};

class gpCard2VO : public baseGpCardVO {
public:
    std::string VOName() const override { return Quillon::ConfigConst::gpCard2; }
};

} // namespace ProjectApp
