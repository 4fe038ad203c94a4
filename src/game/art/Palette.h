/*
 * Gives the art code one set of named colours to paint and shade with. The constants are inline
 * constexpr, so many source files can include them without clashing definitions, and a changed
 * value reaches every picture that uses the name.
 */
#pragma once

#include "engine/art/Color.h"

// The game's warm, cheerful colours: every family draws from these so the pictures sit together.
namespace ProjectApp::Palette {

using Engine::Color;

inline constexpr Color kInk = Color::FromBytes(64, 38, 50);        // outlines
inline constexpr Color kInkSoft = Color::FromBytes(110, 70, 80);   // inner lines
// The one colour here with a fourth value: an alpha of 90 out of 255, about 35 percent, lets the
// ground show through.
inline constexpr Color kShadow = Color::FromBytes(60, 30, 40, 90); // contact shadows
inline constexpr Color kWhite = Color::FromBytes(255, 255, 255);
inline constexpr Color kCream = Color::FromBytes(255, 244, 222);
inline constexpr Color kSand = Color::FromBytes(246, 214, 160);

// Four steps from light to deep. The lane floor runs from the first to the second on its surface
// and from the third to the fourth on its front edge.
inline constexpr Color kWoodLight = Color::FromBytes(240, 184, 112);
inline constexpr Color kWood = Color::FromBytes(214, 140, 72);
inline constexpr Color kWoodDark = Color::FromBytes(158, 92, 48);
inline constexpr Color kWoodDeep = Color::FromBytes(110, 60, 38);

inline constexpr Color kRed = Color::FromBytes(236, 74, 70);
// The outer ends of the gate frame's gradient, with kRed between them.
inline constexpr Color kRedDark = Color::FromBytes(176, 40, 52);
inline constexpr Color kOrange = Color::FromBytes(255, 150, 50);
inline constexpr Color kYellow = Color::FromBytes(255, 212, 72);
inline constexpr Color kGold = Color::FromBytes(250, 190, 40);
inline constexpr Color kGoldDark = Color::FromBytes(196, 124, 20);
inline constexpr Color kGreen = Color::FromBytes(108, 200, 84);
inline constexpr Color kGreenDark = Color::FromBytes(52, 140, 64);
inline constexpr Color kLeaf = Color::FromBytes(84, 178, 76);
inline constexpr Color kTeal = Color::FromBytes(56, 194, 186);
inline constexpr Color kBlue = Color::FromBytes(72, 156, 236);
inline constexpr Color kBlueDark = Color::FromBytes(40, 92, 180);
inline constexpr Color kSky = Color::FromBytes(150, 214, 250);
inline constexpr Color kPurple = Color::FromBytes(156, 108, 222);
inline constexpr Color kPink = Color::FromBytes(255, 150, 176);
inline constexpr Color kPinkDark = Color::FromBytes(222, 96, 132);
inline constexpr Color kGrey = Color::FromBytes(164, 160, 170);
inline constexpr Color kGreyDark = Color::FromBytes(92, 88, 104);
inline constexpr Color kSteel = Color::FromBytes(196, 204, 214);
inline constexpr Color kCharcoal = Color::FromBytes(52, 50, 64);

} // namespace ProjectApp::Palette
