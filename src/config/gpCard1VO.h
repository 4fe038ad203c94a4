/*
 * Gives the shared reward-card row the table name gpCard1; columns and reading come from
 * baseGpCardVO.
 */
#pragma once
#include "config/baseGpCardVO.h"

namespace ProjectApp {

struct gpCard1VOField : baseGpCardVOField {};

class gpCard1VO : public baseGpCardVO {
public:
    std::string VOName() const override { return Quillon::ConfigConst::gpCard1; }
};

} // namespace ProjectApp
