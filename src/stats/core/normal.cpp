#include "stats/core/normal.h"

#include <cmath>

#include "runtime/num.h"

namespace stats {

using runtime::Exp;
using runtime::Num;
using runtime::Single;
using runtime::Sqr;

namespace {

// The coefficients are the single-precision roundings of the published
// decimals, held as doubles (0.196854 is 0.19685399532318115).
constexpr double kCdf1 = 0.196854f;
constexpr double kCdf2 = 0.115194f;
constexpr double kCdf3 = 0.000344f;
constexpr double kCdf4 = 0.019527f;

constexpr float kTwoPi = 6.283186f;

}  // namespace

float NormalCdf(float z) {
    const double a = std::fabs(static_cast<double>(z));
    const double poly =
        1.0 + kCdf1 * a + kCdf2 * std::pow(a, 2.0) + kCdf3 * std::pow(a, 3.0) + kCdf4 * std::pow(a, 4.0);
    const double q = 0.5 * std::pow(poly, -4.0);
    return Single(z >= 0 ? 1.0 - q : q);
}

float NormalPdf(float z) { return Single(Exp(-(Num(z) * z) / 2) / Sqr(kTwoPi)); }

}  // namespace stats
