#include "stats/core/skewed_fits.h"

#include <bit>
#include <cstdint>

#include "stats/core/frequency_factor.h"
#include "stats/core/normal_fits.h"

namespace stats {

using runtime::Array;
using runtime::ErrorTrap;
using runtime::Exp;
using runtime::Ln;
using runtime::Num;
using runtime::Pow;
using runtime::Single;
using runtime::Sqr;

namespace {

// 1 - 2^-23, the largest single below 1.
const float kAlmostOne = std::bit_cast<float>(std::uint32_t{0x3F7FFFFFu});
constexpr float kPi = 3.141593f;
constexpr float kEuler = 0.5772f;

FitArrays NewFit(int n) {
    FitArrays fit;
    fit.K.Redim(n);
    fit.Density.Redim(n);
    fit.Prob.Redim(n);
    return fit;
}

// Class probabilities from the cumulative probabilities cdf(i) at the upper
// bounds; the first and the last class take the tails.
template <class Cdf>
void ClassProbability(FitArrays& fit, int i, int n, Cdf cdf, ErrorTrap& trap) {
    if (i == 1) {
        trap.Run([&] { fit.Prob(1) = cdf(1); });
    } else if (i == n) {
        trap.Run([&] { fit.Prob(n) = Single(1 - Num(cdf(n - 1))); });
    } else {
        trap.Run([&] { fit.Prob(i) = Single(Num(cdf(i)) - cdf(i - 1)); });
    }
    trap.Run([&] { fit.Prob(0) = Single(Num(fit.Prob(0)) + fit.Prob(i)); });
}

FitArrays Pearson3Classes(int n, const Array<float>& bounds, float m, float s, float cs, bool logs,
                          float tolerance, P3Params& params, ErrorTrap& trap) {
    FitArrays fit = NewFit(n);
    Array<float> c(n);
    trap.Run([&] { params.Beta = Single(Pow(Num(2) / cs, 2)); });
    trap.Run([&] { params.Alpha = Single(Num(s) / Sqr(params.Beta)); });
    trap.Run([&] { params.Tau = Single(Num(m) - Sqr(params.Beta) * s); });

    // A failing statement leaves k or z as the previous class had them.
    float k = 0, z = 0;
    for (int i = 1; i <= n; ++i) {
        trap.Run([&] {
            const Num b = logs ? Ln(bounds(i)) : Num(bounds(i));
            k = Single((b - m) / Num(s));
        });
        trap.Run([&] { z = InverseFrequencyFactorP3(k, cs, tolerance); });
        trap.Run([&] { fit.K(i) = z; });
        trap.Run([&] { fit.Density(i) = NormalPdf(z); });
        trap.Run([&] { c(i) = NormalCdf(z); });
    }
    for (int i = 1; i <= n; ++i) {
        ClassProbability(
            fit, i, n, [&](int j) { return c(j); }, trap);
        trap.Run([&] { fit.K(i) = FrequencyFactorP3(NormalDeviate(Single(1 - Num(c(i)))), cs); });
    }
    return fit;
}

}  // namespace

float Ev1Cdf(const Ev1Params& ev1, float x) {
    const float f = Single(Exp(-Exp(-(Num(x) - ev1.U) / Num(ev1.Alpha))));
    return f == 1.0f ? kAlmostOne : f;
}

float Ev1Pdf(const Ev1Params& ev1, float x) {
    const float y = Single(-(Num(x) - ev1.U) / Num(ev1.Alpha));
    return Single(Exp(Num(y) - Exp(y)) / Num(ev1.Alpha));
}

FitArrays Ev1Fit(int n, const Array<float>& bounds, const StatSummary& moments, Ev1Params& params,
                 ErrorTrap& trap) {
    const float m = moments.Mean;
    const float s = moments.StdDev;
    FitArrays fit = NewFit(n);
    trap.Run([&] { params.Alpha = Single(Sqr(6) * s / Num(kPi)); });
    trap.Run([&] { params.U = Single(Num(m) - Num(kEuler) * params.Alpha); });

    float t = 0;  // a failing statement leaves the previous class's value
    for (int i = 1; i <= n; ++i) {
        trap.Run([&] { fit.Density(i) = Single(Num(Ev1Pdf(params, bounds(i))) * s); });
        ClassProbability(
            fit, i, n, [&](int j) { return Ev1Cdf(params, bounds(j)); }, trap);
        trap.Run([&] { t = Single(1 / (1 - Num(Ev1Cdf(params, bounds(i))))); });
        trap.Run([&] { fit.K(i) = GumbelFrequencyFactor(t); });
    }
    return fit;
}

FitArrays Pearson3Fit(int n, const Array<float>& bounds, const StatSummary& moments, float tolerance,
                      P3Params& params, ErrorTrap& trap) {
    return Pearson3Classes(n, bounds, moments.Mean, moments.StdDev, moments.CoefSkewness, false, tolerance,
                           params, trap);
}

std::optional<FitArrays> LogPearson3Fit(int n, const Array<float>& bounds, const StatSummary& moments,
                                        std::int16_t nonPositiveCount, float tolerance, P3Params& params,
                                        ErrorTrap& trap) {
    if (nonPositiveCount > 0) return std::nullopt;
    return Pearson3Classes(n, bounds, moments.LogMean, moments.LogStdDev, moments.LogCoefSkewness, true,
                           tolerance, params, trap);
}

}  // namespace stats
