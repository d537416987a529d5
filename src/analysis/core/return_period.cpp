#include "analysis/core/return_period.h"

#include "stats/core/frequency_factor.h"

namespace analysis {

using runtime::Abs;
using runtime::Array;
using runtime::Cint;
using runtime::ErrorTrap;
using runtime::Exp;
using runtime::Ln;
using runtime::Num;
using runtime::Pow;
using runtime::Single;
using stats::FrequencyFactorP3;
using stats::NormalDeviate;

Moments ChooseMoments(stats::DataKind kind, const stats::StatSummary& dataStats,
                      const stats::StatSummary& classStats) {
    const stats::StatSummary* s = nullptr;
    if (stats::HoldsValues(kind))
        s = &dataStats;
    else if (kind == stats::DataKind::Class)
        s = &classStats;
    if (s == nullptr) return {};
    return {s->Mean, s->StdDev, s->CoefSkewness, s->LogMean, s->LogStdDev, s->LogCoefSkewness};
}

namespace {

// The value of distribution k from its frequency factor: plain ones are
// Mean + K StdDev, the log-based ones e^(K LogStdDev + LogMean).
float FromFactor(int k, float factor, const Moments& m) {
    if (k == 2 || k == 5) return Single(Exp(Num(factor) * m.LogStdDev + m.LogMean));
    return Single(Num(m.Mean) + Num(factor) * m.StdDev);
}

// The factor of k at exceedance probability p; `gumbel` computes the EV I factor.
template <class Gumbel>
float Factor(int k, float p, const Moments& m, Gumbel gumbel) {
    switch (k) {
        case 1:
        case 2:
            return NormalDeviate(p);
        case 3:
            return gumbel();
        case 4:
            return FrequencyFactorP3(NormalDeviate(p), m.CoefSkewness);
        default:
            return FrequencyFactorP3(NormalDeviate(p), m.LogCoefSkewness);
    }
}

}  // namespace

float ReturnPeriodValue(int k, float t, const Moments& m, ErrorTrap& trap) {
    if (k < 1 || k > 5) return 0;
    float p = 0;
    float factor = 0;
    float value = 0;
    trap.Run([&] { p = Single(1 / Num(t)); });
    trap.Run([&] { factor = Factor(k, p, m, [&] { return stats::GumbelFrequencyFactor(t); }); });
    trap.Run([&] { value = FromFactor(k, factor, m); });
    return value;
}

float ExpectedAtProbability(int k, float p, const Moments& m, ErrorTrap& trap) {
    if (k < 1 || k > 5) return 0;
    float factor = 0;
    float value = 0;
    trap.Run([&] {
        factor = Factor(k, p, m, [&] {
            const Num pp(p);
            return Single(Num(-0.7797f) * Ln(Ln(1 / (pp * (1 / pp - 1)))) - 0.4500428f);
        });
    });
    trap.Run([&] { value = FromFactor(k, factor, m); });
    return value;
}

float ComputeSse(int k, stats::DataKind kind, const Moments& m, const Array<float>& sorted, Array<float>& r,
                 Array<float>& e, ErrorTrap& trap) {
    if (!stats::HoldsValues(kind)) return 0;
    int n = 0;
    trap.Run([&] { n = Cint(sorted(0)); });
    trap.Run([&] { e(0) = 0; });
    for (int i = 1; i <= n; ++i) {
        float p = 0;
        trap.Run([&] { p = Single(1 - Num(i) / (n + 1)); });
        trap.Run([&] { r(i) = ExpectedAtProbability(k, p, m, trap); });
        trap.Run([&] { e(i) = Single(Pow(Abs(Num(r(i)) - sorted(i)), 2)); });
        trap.Run([&] { e(0) = Single(Num(e(0)) + e(i)); });
    }
    float sse = 0;
    trap.Run([&] { sse = e(0); });
    return sse;
}

bool IsCandidate(int k, const TestResults& tests) {
    if (k < 1 || k > 5) return false;
    const auto d = static_cast<size_t>(k);
    const float c = k <= 3 ? tests.ChiCritical2 : tests.ChiCritical3;
    // A K-S value of 0 means the distribution was left out of the test.
    const bool ksPassed =
        tests.KsCritical > 0 && tests.KsValue[d] != 0 && tests.KsValue[d] < tests.KsCritical;
    const bool chiPassed = (c > 0 && tests.ChiSquareValue[d] < c) || c == 0;
    return ksPassed && chiPassed;
}

Verdict OptimalDistribution(const std::array<float, 6>& sse, const std::array<bool, 6>& fitted,
                            const TestResults& tests) {
    Verdict v;
    for (int k = 1; k <= 5; ++k) {
        const auto d = static_cast<size_t>(k);
        if (!fitted[d] || sse[d] == 0 || !IsCandidate(k, tests)) continue;
        if (v.sse == 0 || sse[d] < v.sse) {
            v.sse = sse[d];
            v.best = k;
        }
    }
    return v;
}

}  // namespace analysis
