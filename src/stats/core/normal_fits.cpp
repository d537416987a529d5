#include "stats/core/normal_fits.h"

#include <cmath>

namespace stats {

using runtime::Array;
using runtime::ErrorTrap;
using runtime::Exp;
using runtime::Ln;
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

const StatSummary& FitMoments(DataKind kind, const StatSummary& dataStats, const StatSummary& classStats) {
    return kind == DataKind::Class ? classStats : dataStats;
}

namespace {

// Shared by the Normal fit (plain) and the Log-Normal fit (ln of bounds and mid-points).
FitArrays NormalClasses(int n, const Array<float>& bounds, float m, float s, bool logs, ErrorTrap& trap) {
    FitArrays fit;
    fit.K.Redim(n);
    fit.Density.Redim(n);
    fit.Prob.Redim(n);
    float h = 0;
    trap.Run([&] { h = Single(Num(bounds(1)) - bounds(0)); });
    auto scaled = [&](Num x) { return logs ? Ln(x) : x; };
    auto standard = [&](int i) { return Single((scaled(bounds(i)) - m) / Num(s)); };

    for (int i = 1; i <= n; ++i) {
        trap.Run([&] { fit.K(i) = standard(i); });
        trap.Run([&] {
            const Num mid = Num(bounds(i)) - Num(h) * 0.5;
            fit.Density(i) = NormalPdf(Single((scaled(mid) - m) / Num(s)));
        });
        if (i == 1) {
            trap.Run([&] { fit.Prob(1) = logs ? NormalCdf(standard(1)) : NormalCdf(fit.K(1)); });
        } else if (i == n) {
            trap.Run([&] {
                const float z = logs ? standard(n - 1) : fit.K(n - 1);
                fit.Prob(n) = Single(1 - Num(NormalCdf(z)));
            });
        } else {
            trap.Run([&] { fit.Prob(i) = Single(Num(NormalCdf(standard(i))) - NormalCdf(standard(i - 1))); });
        }
        trap.Run([&] { fit.Prob(0) = Single(Num(fit.Prob(0)) + fit.Prob(i)); });
    }
    return fit;
}

}  // namespace

FitArrays NormalFit(int n, const Array<float>& bounds, const StatSummary& moments, ErrorTrap& trap) {
    return NormalClasses(n, bounds, moments.Mean, moments.StdDev, false, trap);
}

std::optional<FitArrays> LogNormalFit(int n, const Array<float>& bounds, const StatSummary& moments,
                                      std::int16_t nonPositiveCount, ErrorTrap& trap) {
    if (nonPositiveCount > 0) return std::nullopt;
    return NormalClasses(n, bounds, moments.LogMean, moments.LogStdDev, true, trap);
}

}  // namespace stats
