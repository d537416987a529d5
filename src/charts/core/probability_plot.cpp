#include "charts/core/probability_plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "stats/core/normal.h"

namespace charts {

namespace {

// The standard normal quantile of f, to double precision.
double NormalQuantile(double f) {
    const double z = stats::PreciseNormalDeviate(f < 0.5 ? f : 1 - f);  // the smaller tail
    return f < 0.5 ? -z : z;
}

}  // namespace

ProbabilityPaper PaperOf(std::string_view option) {
    std::string s;
    for (const char c : option)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "normal" ? ProbabilityPaper::Normal : ProbabilityPaper::Gumbel;
}

double PaperX(ProbabilityPaper paper, double f) {
    if (paper == ProbabilityPaper::Normal) return f == 0.5 ? 0 : NormalQuantile(f);
    return -std::log(-std::log(f));
}

double PaperF(ProbabilityPaper paper, double x) {
    if (paper == ProbabilityPaper::Normal) return stats::NormalUpperTail(-x);
    return std::exp(-std::exp(-x));
}

double PeriodX(ProbabilityPaper paper, double t) { return PaperX(paper, 1 - 1 / t); }

std::vector<PlotPoint> ObservationPoints(ProbabilityPaper paper, stats::PlottingFormula formula,
                                         std::span<const float> ascending) {
    std::vector<PlotPoint> points;
    const int n = static_cast<int>(ascending.size());
    for (int i = 1; i <= n; ++i)
        points.push_back({PaperX(paper, stats::PlottingPosition(formula, i, n)),
                          static_cast<double>(ascending[static_cast<size_t>(i - 1)])});
    return points;
}

ValueAxis NiceValueAxis(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
    if (hi < lo) std::swap(lo, hi);
    if (hi - lo < 1e-30 * std::max(1.0, std::fabs(hi))) {
        const double pad = std::fabs(hi) > 0 ? std::fabs(hi) * 0.1 : 1;
        lo -= pad;
        hi += pad;
    }
    const double raw = (hi - lo) / 8;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw) {
            step = m * power;
            break;
        }
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

double ProbabilityFrame::PixelX(double x) const { return left + (x - x0) / (x1 - x0) * (right - left); }

double ProbabilityFrame::PixelY(double v) const {
    return bottom - (v - values.lo) / (values.hi - values.lo) * (bottom - top);
}

ProbabilityFrame MakeProbabilityFrame(ProbabilityPaper paper, const std::vector<PlotPoint>& points,
                                      std::span<const double> values) {
    ProbabilityFrame f;
    f.x0 = paper == ProbabilityPaper::Normal ? -3 : -2;
    f.x1 = PeriodX(paper, 1000);
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const PlotPoint& p : points) {
        f.x0 = std::min(f.x0, p.x - 0.2);
        f.x1 = std::max(f.x1, p.x + 0.2);
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
    }
    for (const double v : values)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    f.values = std::isfinite(lo) ? NiceValueAxis(lo, hi) : ValueAxis{};
    return f;
}

}  // namespace charts
