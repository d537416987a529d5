#include "stats/core/frequency_factor.h"

#include <cmath>

#include "runtime/num.h"

namespace stats {

using runtime::Ln;
using runtime::Num;
using runtime::Pow;
using runtime::Single;
using runtime::Sqr;

float FrequencyFactorP3(float z, float cs) {
    const float k = Single(Num(cs) / 6);
    const Num zz(z);
    const Num kk(k);
    return Single(zz + (Pow(zz, 2) - 1) * kk + (Pow(zz, 3) - 6 * zz) * Pow(kk, 2) / 3 -
                  (Pow(zz, 2) - 1) * Pow(kk, 3) + zz * Pow(kk, 4) + Pow(kk, 5) / 3);
}

float FrequencyFactorP3Slope(float z, float cs) {
    const float kk = Single(Num(cs) / 6);
    return Single(1 + 2 * Num(z) * kk + (3 * Pow(z, 2) - 6) * Pow(kk, 2) / 3 - 2 * Num(z) * Pow(kk, 3) +
                  Pow(kk, 4));
}

float InverseFrequencyFactorP3(float k, float cs, float tolerance) {
    float x = k;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const float z = x;
        const float d = FrequencyFactorP3Slope(z, cs);
        x = Single(Num(z) - (Num(FrequencyFactorP3(z, cs)) - k) / d);
        // Written so that a NaN tolerance also ends the iteration.
        if (!(std::fabs(static_cast<double>(x) - z) >= tolerance)) return Single((Num(z) + x) / 2);
    }
    return x;
}

float NormalDeviate(float p) {
    float a = p;
    if (p > 0.5f) a = Single(1 - Num(p));
    const float t = Single(Sqr(Ln(1 / Pow(a, 2))));
    const Num tt(t);
    const float z = Single(
        tt - (Num(2.515517f) + Num(0.802853f) * tt + Num(0.010328f) * Pow(tt, 2)) /
                 (1 + Num(1.432788f) * tt + Num(0.189269f) * Pow(tt, 2) + Num(0.001308f) * Pow(tt, 3)));
    return p > 0.5f ? -z : z;
}

float GumbelFactorOfRatio(Num r) { return Single(Num(-0.7797f) * Ln(Ln(r)) - 0.4500428f); }

float GumbelFrequencyFactor(float t) { return GumbelFactorOfRatio(Num(t) / (Num(t) - 1)); }

}  // namespace stats

namespace stats {

double FrequencyFactorP3SkewDerivative(double z, double cs) {
    const double k = cs / 6;
    const double dk = (z * z - 1) + 2 * (z * z * z - 6 * z) * k / 3 - 3 * (z * z - 1) * k * k +
                      4 * z * k * k * k + 5 * k * k * k * k / 3;
    return dk / 6;
}

}  // namespace stats
