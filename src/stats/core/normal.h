// The standard normal routines.
#pragma once

namespace stats {

// Standard normal cumulative probability (polynomial approximation, error
// below 2.5e-4): NormalCdf(1) is 0.84112.
[[nodiscard]] float NormalCdf(float z);

// Standard normal density.
[[nodiscard]] float NormalPdf(float z);

// The exact upper tail of the standard normal at z, 0.5 erfc(z / sqrt 2), in
// double precision.
[[nodiscard]] double NormalUpperTail(double z);

// The standard normal deviate exceeded with probability q (0 < q <= 0.5), in
// double precision: NormalDeviate's estimate refined by Halley steps on the
// exact tail. NaN where the estimate fails (q <= 0, or below the smallest
// single).
[[nodiscard]] double PreciseNormalDeviate(double q);

// The hint a log-based fit shows when it is refused.
inline constexpr const char* kNoLogHint = " Data has zero value. Can not Log(Data)!!";

}  // namespace stats
