#pragma once
// Throw strengths: the weakest automatic throw and the strongest first throw.
namespace Storage::Constants {

inline constexpr float MinThrowForce = 0.025f;
inline constexpr float MaxThrowForce = 0.225f;

} // namespace Storage::Constants
