#pragma once
// What the physics layers 8 … 18 mean in the lane stack (see docs/physics-layers.md). Skittles of
// a row and the floor under that row share the row's layer, so a row stands only on its own
// floor; the ball's layer touches every row but no hit skittle; a hit skittle moves to a layer
// that touches no floor, so it falls through.
#include <array>

namespace ProjectApp::PhysicsLayers {

inline constexpr int ThrowZone = 8; // swipe areas: touch only the ball (as sensors)
inline constexpr int Row0 = 9;      // front row and its floor
inline constexpr int Pieces = 10;   // break pieces: touch each other and falling skittles
inline constexpr int Ball = 11;     // balls: touch rows 0 … 2 and their floors
inline constexpr int Row1 = 12;     // middle row and its floor
inline constexpr int Row2 = 13;     // back row and its floor
inline constexpr int Spare = 14;    // unused by the scene
inline constexpr int Fallen = 15;   // a hit skittle from any other layer
inline constexpr int Fallen0 = 16;  // a hit skittle from row 0
inline constexpr int Fallen1 = 17;  // … from row 1
inline constexpr int Fallen2 = 18;  // … from row 2

// Row i stands on the floor named "SkittlesLayer_" + i.
inline constexpr std::array<int, 3> Rows = {Row0, Row1, Row2};

// The layer of a skittle once it has been hit.
constexpr int AfterHit(int layer) {
    switch (layer) {
    case 9:
        return 16;
    case 10:
        return 15;
    case 11:
        return 15;
    case 12:
        return 17;
    case 13:
        return 18;
    default:
        return 15;
    }
}

} // namespace ProjectApp::PhysicsLayers
