#pragma once
// A skittle set template and the heights of its floor lines, which the lane reads before any
// copy of the set exists.
#include <vector>

#include "engine/Template.h"

namespace ProjectApp {

struct SkittleSetTemplate {
    Engine::Template Build;
    std::vector<float> BottomLines;
};

} // namespace ProjectApp
