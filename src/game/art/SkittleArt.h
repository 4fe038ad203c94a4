#pragma once

#include "engine/art/Canvas.h"

namespace ProjectApp::Art {

// Draws skittle `kind` (catalogue order) on a canvas of its catalogue size: intact for stage -1,
// else cracked stage 0 or 1 in one of two variants. The break pieces are cut from this picture.
void DrawSkittle(Engine::Art::Canvas& c, int kind, int crackStage = -1, int variant = 0);
// The bowling pin's outline in its catalogue picture's pixels (the desktop icon draws it too).
Engine::Art::Path BowlingPinOutline();

} // namespace ProjectApp::Art
