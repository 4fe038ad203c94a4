#pragma once
// The game scene's values: positions in lane-local world units (a lane is 10.8 wide and 4.25
// high, its origin at the bottom centre), sizes in design pixels, times in seconds.
#include <array>

namespace ProjectApp::Tuning {

inline constexpr float PixelsPerUnit = 100.0f;

// Lane.
inline constexpr float FloorTop = 0.95f;    // the rolling surface
inline constexpr float SkittleAreaX = 3.3f; // centre of the skittle area
// Floor lines, front to back; the ball rolls just above the highest one, so it never touches a floor.
inline constexpr std::array<float, 3> RowHeights = {0.95f, 0.99f, 1.03f};
inline constexpr float FloorColliderWidth = 4.4f; // world units
inline constexpr float FloorColliderDepth = 0.2f;
inline constexpr float RowSpacing = 0.64f;  // between neighbours in a row
inline constexpr float DeliveryDrop = 2.8f; // how high a fresh set starts above the floor
inline constexpr float DeliveryTime = 0.55f;
inline constexpr float ThrowerX = -3.9f;
inline constexpr float ThrowerScale = 0.72f;
inline constexpr float BallMachineX = 1.45f;     // thrower-local, right of the feet
inline constexpr float BallCentreHeight = 0.57f; // ball centre above the floor top
inline constexpr float ThrowZoneBottom = 0.95f, ThrowZoneTop = 4.25f;

// Sorting orders (the lane's own sorting layer, or "Default" for its still pictures).
inline constexpr int BackgroundOrder = -20, FloorOrder = -10, ThrowerOrder = 0, MachineOrder = 1;
inline constexpr int GatesOrder = 10, DoorOrder = 20;
inline constexpr std::array<int, 3> RowOrders = {1, 0, -1};
inline constexpr std::array<float, 3> RowShade = {1.0f, 0.9f, 0.8f};

// Animations.
inline constexpr float MachineShowTime = 0.9f;
inline constexpr float ExtractAt = 0.6f; // the skittles are down by then
inline constexpr float IdleTime = 1.2f;
inline constexpr float ThrowTime = 0.6f, ReleaseAt = 0.38f;
inline constexpr float WinTime = 1.0f;
inline constexpr float DoorHideTime = 0.4f;

// HUD (design pixels).
inline constexpr float TopBarHeight = 200.0f;
inline constexpr int HudWindowsOrder = 50; // canvas order: HUD 10, cash pill 40, card windows 60
inline constexpr int LevelUpFont = 30;
inline constexpr int CoinFont = 64, ClearCoinFont = 30, LevelFont = 34, PriceFont = 30, StepFont = 24;
inline constexpr int FlyLabelFont = 46, PraiseFont = 96;
inline constexpr float FlyLabelWidth = 420, FlyLabelHeight = 70;

// Side modules float over the lanes. With the stack at rest (scrolled by whole lanes) every lane's
// bottom 100 pixels hold its upgrade buttons and the left end of its wall its thrower (up to x 250),
// so the modules keep to the walls' right-hand part and to the strip right of the throwers.
// Heights are of a module's centre below the screen's top edge.
inline constexpr float PeriodPlateRight = 140; // rush and bomb timers, under the cash pill
inline constexpr float RushPlateTop = 410, BombPlateTop = 500;
inline constexpr float BoostRight = 140, BoostTop = 742; // the x2 module, in the second lane's wall
inline constexpr float OfferRowTop = 1230;               // barrel, bomb and cup offers side by side
inline constexpr std::array<float, 3> OfferRight = {120, 335, 550}; // barrel, bomb, cup
// The "coming soon" sign in its slot above the top lane (from the top of the stack), clear of the
// cash pill and the timers beside it.
inline constexpr float SoonPlateX = -20, SoonPlateTop = 460, SoonPlateScale = 0.8f;
// The developer button of debug builds, small, over the top lane's wall between the card pickup
// and the cash pill (above where a locked lane shows its price).
inline constexpr float DevButtonX = 615, DevButtonTop = 270, DevButtonScale = 0.8f;

} // namespace ProjectApp::Tuning
