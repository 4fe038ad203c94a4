#pragma once
// How skittles answer a hit. Strengths are the lane's ball speed at the touch (the throw force
// scaled by the speed step); impulses are for bodies of mass 1, so one unit of impulse is one
// world unit per second; angles in degrees, times in seconds.
namespace ProjectApp::Tuning::Skittles {

// Strengths every kind shares.
inline constexpr float CrackStrength = 0.07f;  // the first crack of every breakable kind
inline constexpr float StrongStrength = 0.22f; // the bigger break of a kind that has two
inline constexpr float BombStrength = 0.26f;   // every hit in bomb mode: above every threshold

// Each kind's own thresholds.
inline constexpr float BottleBreak = 0.16f;
inline constexpr float MelonSecondCrack = 0.15f;
inline constexpr float BankSecondCrack = 0.25f, BankCrack = 0.18f;
inline constexpr float BurgerBreak = 0.17f, BurgerSecondCrack = 0.12f;
inline constexpr float DynamiteBreak = 0.12f, DynamiteMiddleBreak = 0.17f;
inline constexpr float PhoneBreak = 0.15f;
inline constexpr float BearBreak = 0.17f, BearLittleBreak = 0.12f;
inline constexpr float VineBreak = 0.15f;
inline constexpr float BulbBreak = 0.17f, BulbSecondCrack = 0.12f;
inline constexpr float BarrelSecondCrack = 0.12f;

// The jump of a hit skittle: an upward impulse of JumpPerStrength × strength, at most MaxJump, plus
// MinJump; a backward spin of SpinPerStrength × strength × a random factor in [SpinMin, SpinMax].
inline constexpr float JumpPerStrength = 10.0f, MaxJump = 6.0f, MinJump = 1.0f;
inline constexpr float SpinPerStrength = 2.0f, SpinMin = -0.8f, SpinMax = -0.4f;
inline constexpr float BowlingContactTime = 0.01f; // a bowling skittle stops colliding this soon

// Shattering: the pieces keep this share of the skittle's velocity and are thrown apart by a blast
// of the given force × the strength.
inline constexpr float PieceVelocityShare = 0.4f, HeavyPieceVelocityShare = 0.8f; // heavy: bear, vine
inline constexpr float BlastForce = 10.0f, LightBlastForce = 9.0f, BulbBlastForce = 15.0f;
inline constexpr float FullTurn = 360.0f; // degrees: a random rotation of the break or the melon

// Past the camera's right edge by this many world units a skittle is paid and put away.
inline constexpr float OutOfScreenMargin = 1.0f;

} // namespace ProjectApp::Tuning::Skittles
