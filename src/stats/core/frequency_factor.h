// Frequency factors: Kite's Pearson Type III factor and its inverse, the
// Gumbel factor, and the standard normal deviate of an exceedance probability.
#pragma once

#include "runtime/num.h"

namespace stats {

// The bound on Newton steps in InverseFrequencyFactorP3.
inline constexpr int kMaxNewtonSteps = 100;

// Pearson Type III frequency factor K of the standard normal deviate z for the
// coefficient of skewness cs (Kite's polynomial in k = cs / 6).
// FrequencyFactorP3(z, 0) is z.
[[nodiscard]] float FrequencyFactorP3(float z, float cs);

// dK/dz of Kite's polynomial at z: the slope of FrequencyFactorP3.
[[nodiscard]] float FrequencyFactorP3Slope(float z, float cs);

// The deviate z whose frequency factor is k, by Newton's method from z = k,
// until two estimates differ by less than `tolerance`; then their mean. After
// kMaxNewtonSteps steps the last estimate is returned. A zero derivative
// raises DivisionByZero, a runaway estimate Overflow.
[[nodiscard]] float InverseFrequencyFactorP3(float k, float cs, float tolerance);

// Standard normal deviate exceeded with probability p (rational approximation,
// error below 4.5e-4). p = 0 or 1 raises DivisionByZero.
[[nodiscard]] float NormalDeviate(float p);

// Gumbel frequency factor of the return period t: -0.7797 ln(ln(t / (t - 1))) - 0.4500428.
// t = 1 raises DivisionByZero.
[[nodiscard]] float GumbelFrequencyFactor(float t);

// The same of the ratio r = T / (T - 1), however the caller computed it.
[[nodiscard]] float GumbelFactorOfRatio(runtime::Num r);

}  // namespace stats

namespace stats {

// dK/dcs of Kite's polynomial at the deviate z, in double precision: the
// derivative in k = cs / 6 divided by 6.
[[nodiscard]] double FrequencyFactorP3SkewDerivative(double z, double cs);

}  // namespace stats
