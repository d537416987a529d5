#include "analysis/core/confidence_limits.h"

#include <cmath>

#include "stats/core/distribution.h"
#include "stats/core/frequency_factor.h"
#include "stats/core/normal.h"

namespace analysis {

using runtime::Num;
using runtime::RuntimeError;
using runtime::Single;

namespace {

bool IsLog(int k) { return stats::UsesLogs(*stats::DistNumber(k)); }

// The program's frequency factor of k at period t, with its derivative in
// the skew for the Pearson ones, and the distribution it belongs to.
struct Factor {
    stats::Distribution dist;
    float kf = 0;
    double dkdg = 0;
    double g = 0;
};

std::optional<Factor> FactorOf(int k, float t, const Moments& m) {
    const auto id = stats::DistNumber(k);
    if (!id || !(t > 1)) return std::nullopt;
    try {
        Factor f{DistributionOf(k, m)};
        const float p = Single(1 / Num(t));
        f.kf = stats::ReturnPeriodFactor(f.dist, t, p);
        if (*id == stats::Dist::Pearson3 || *id == stats::Dist::LogPearson3) {
            f.g = f.dist.CoefSkewness;
            f.dkdg = stats::FrequencyFactorP3SkewDerivative(stats::NormalDeviate(p), f.g);
        }
        return f;
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// The estimate's place in the space the limits are formed in: mean + K s,
// of the logarithms for the log-based distributions.
double Centre(const Factor& f) { return f.dist.Mean + static_cast<double>(f.kf) * f.dist.StdDev; }

// The estimate as the return-period analysis computes and stores it.
std::optional<double> Estimate(const Factor& f) {
    try {
        return stats::ValueOfFactor(f.dist, f.kf);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// Back from the space of the limits; nullopt beyond the single range.
std::optional<double> Back(int k, double v) {
    const double x = IsLog(k) ? std::exp(v) : v;
    if (!std::isfinite(x) || std::fabs(x) > 3.4e38) return std::nullopt;
    return x;
}

}  // namespace

std::string_view LimitMethodName(LimitMethod method) {
    return method == LimitMethod::Kite ? "Kite" : "Bulletin 17B";
}

std::optional<double> ConfidenceDeviate(double c) {
    if (!(c > 0 && c < 1)) return std::nullopt;
    // The upper-tail deviate of q = (1 - c) / 2.
    const double z = stats::PreciseNormalDeviate((1 - c) / 2);
    if (!std::isfinite(z)) return std::nullopt;
    return z;
}

double KiteDelta(int k, double kf, double dkdg, double g) {
    double d2 = 0;
    switch (k) {
        case 1:
        case 2:
            d2 = 1 + kf * kf / 2;
            break;
        case 3:
            d2 = 1 + 1.1396 * kf + 1.1000 * kf * kf;
            break;
        default: {
            const double g2 = g * g;
            d2 = 1 + g * kf + kf * kf / 2 * (1 + 3 * g2 / 4) + 3 * kf * dkdg * (g + g * g2 / 4) +
                 3 * dkdg * dkdg * (2 + 3 * g2 + 5 * g2 * g2 / 8);
            break;
        }
    }
    return d2 > 0 ? std::sqrt(d2) : 0;
}

std::optional<double> KiteStandardError(int k, float t, const Moments& m, int n) {
    if (n < 2) return std::nullopt;
    const auto f = FactorOf(k, t, m);
    if (!f) return std::nullopt;
    return KiteDelta(k, f->kf, f->dkdg, f->g) * f->dist.StdDev / std::sqrt(static_cast<double>(n));
}

std::optional<FactorPair> Bulletin17BFactors(double kf, int n, double z) {
    if (n < 2) return std::nullopt;
    const double a = 1 - z * z / (2.0 * (n - 1));
    const double b = kf * kf - z * z / n;
    const double d = kf * kf - a * b;
    if (!(a > 0) || !(d >= 0)) return std::nullopt;
    return FactorPair{(kf - std::sqrt(d)) / a, (kf + std::sqrt(d)) / a};
}

std::optional<ConfidenceLimit> KiteLimit(int k, float t, const Moments& m, int n, double z) {
    const auto f = FactorOf(k, t, m);
    const auto se = KiteStandardError(k, t, m, n);
    if (!f || !se) return std::nullopt;
    const auto estimate = Estimate(*f);
    const double centre = Centre(*f);
    const auto lower = Back(k, centre - z * *se);
    const auto upper = Back(k, centre + z * *se);
    if (!estimate || !lower || !upper) return std::nullopt;
    return ConfidenceLimit{k, t, *estimate, *lower, *upper, LimitMethod::Kite};
}

std::optional<ConfidenceLimit> Bulletin17BLimit(float t, const Moments& m, int n, double z) {
    const auto f = FactorOf(5, t, m);
    if (!f) return std::nullopt;
    const auto factors = Bulletin17BFactors(f->kf, n, z);
    if (!factors) return std::nullopt;
    const auto estimate = Estimate(*f);
    const auto lower = Back(5, f->dist.Mean + factors->lower * f->dist.StdDev);
    const auto upper = Back(5, f->dist.Mean + factors->upper * f->dist.StdDev);
    if (!estimate || !lower || !upper) return std::nullopt;
    return ConfidenceLimit{5, t, *estimate, *lower, *upper, LimitMethod::Bulletin17B};
}

std::vector<ConfidenceLimit> ConfidenceTable(const Moments& m, int n, double c,
                                             std::span<const float> periods) {
    std::vector<ConfidenceLimit> table;
    const auto z = ConfidenceDeviate(c);
    if (!z) return table;
    for (int k = 1; k <= stats::kDistributionCount; ++k)
        for (const float t : periods)
            if (const auto l = KiteLimit(k, t, m, n, *z)) table.push_back(*l);
    for (const float t : periods)
        if (const auto l = Bulletin17BLimit(t, m, n, *z)) table.push_back(*l);
    return table;
}

}  // namespace analysis
