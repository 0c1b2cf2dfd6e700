// The short values of π (3.14159 and its multiples) every angle of the plan is computed with.
#pragma once

namespace vz {

// The direction angles, azimuths and arc steps of the design take π as 3.14159 and its
// quarter turns as the decimals below, not as the true π: a direction of 2π falls
// 5.07e-6 rad short of a full turn. Each value comes in the width its users compute in; a
// literal read as a long double is a few bits finer than the same literal read as a double,
// so the widths are not interchangeable.

// 64-bit.
inline constexpr double kHalfPiShort = 1.570795;
inline constexpr double kPiShort = 3.14159;
inline constexpr double kThreeHalfPiShort = 4.712385;
inline constexpr double kTwoPiShort = 6.28318;

// 32-bit.
inline constexpr float kHalfPiShortSingle = 1.570795f;
inline constexpr float kThreeHalfPiShortSingle = 4.712385f;

// Extended precision.
inline constexpr long double kHalfPiShortExt = 1.570795L;
inline constexpr long double kPiShortExt = 3.14159L;
inline constexpr long double kTwoPiShortExt = 6.28318L;

// One degree, 3.14159 / 180 rad: the quotient in extended precision (the step of every arc) ...
inline constexpr long double kOneDegreeShortExt = 3.14159L / 180.0L;
// ... and the quotient to 16 digits read as extended (text angles of the stroke font); the two
// differ in the last bits.
inline constexpr long double kOneDegreeShortDecimal = 0.01745327777777778L;

// Degrees per radian, 180 / 3.14159: the quotient in extended precision (cross-fall texts) ...
inline constexpr long double kDegreesPerRadianShortExt = 180 / kPiShortExt;
// ... and the quotient to 17 digits read as extended (the deflection angle of the report).
inline constexpr long double kDegreesPerRadianShortDecimal = 57.295827908797776L;

// Grads per radian, 200 / 3.14159, to 17 digits read as extended (the angles shown in grads).
inline constexpr long double kGradsPerRadianShortDecimal = 63.662031009775305L;

} // namespace vz
