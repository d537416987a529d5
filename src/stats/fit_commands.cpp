#include "stats/fit_commands.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "stats/core/fit_table.h"
#include "stats/core/normal_fits.h"
#include "stats/core/skewed_fits.h"
#include "ui/primitives.h"

namespace stats {

using ui::Entry;

namespace {

bool Automatic(const data::AppContext& ctx) { return ctx.state.AutoRun; }

const StatSummary& Moments(const data::AnalysisState& st) {
    return FitMoments(st.Kind, st.DataStats, st.ClassStats);
}

float Tolerance(const data::AppContext& ctx) {
    const float t = ctx.cfg.options.ErrorTolerance;
    return t > 0 ? t : 1e-6f;
}

void Store(data::AnalysisState& st, int k, FitArrays&& fit) {
    const auto d = static_cast<size_t>(k);
    st.FitK[d] = std::move(fit.K);
    st.FitDensity[d] = std::move(fit.Density);
    st.FitProb[d] = std::move(fit.Prob);
    st.Steps.SetLast(data::Step::Fit);
    st.Steps.SetFitPending(k);
    st.Steps.SetFitted(k, true);
}

// A log-based fit of data holding a value <= 0: the hint, which the screen
// restored after the command would otherwise remove unseen, stays until a key
// is pressed.
bool RefuseLogs(data::AppContext& ctx) {
    if (ctx.state.NonPositiveCount <= 0) return false;
    ui::ShowHint(ctx.con, kNoLogHint);
    if (!Automatic(ctx)) (void)ui::WaitKey(ctx.con);
    return true;
}

}  // namespace

std::string FitNormal(data::AppContext& ctx) {
    auto& st = ctx.state;
    ui::ShowHint(ctx.con, " Now, computting the Normal Distribution. Please waitting ...");
    Store(st, 1, NormalFit(st.ClassCount, st.ClassBound, Moments(st), ctx.trap));
    return "";
}

std::string FitLogNormal(data::AppContext& ctx) {
    auto& st = ctx.state;
    if (RefuseLogs(ctx)) return "";
    ui::ShowHint(ctx.con, " Now, computting the Log-Normal Distribution. Please waitting ...");
    std::optional<FitArrays> fit =
        LogNormalFit(st.ClassCount, st.ClassBound, Moments(st), st.NonPositiveCount, ctx.trap);
    if (fit) Store(st, 2, std::move(*fit));
    return "";
}

std::string FitEv1(data::AppContext& ctx) {
    auto& st = ctx.state;
    ui::ShowHint(ctx.con, " Now, computting the Extreme Value Type I Distribution. Please waitting ...");
    Ev1Params params{st.Ev1Alpha, st.Ev1U};
    FitArrays fit = Ev1Fit(st.ClassCount, st.ClassBound, Moments(st), params, ctx.trap);
    st.Ev1Alpha = params.Alpha;
    st.Ev1U = params.U;
    Store(st, 3, std::move(fit));
    return "";
}

std::string FitPearson3(data::AppContext& ctx) {
    auto& st = ctx.state;
    ui::ShowHint(ctx.con, " Now, computting the Pearson Type III Distribution. Please waitting ...");
    P3Params params{st.P3Alpha, st.P3Beta, st.P3Tau};
    FitArrays fit = Pearson3Fit(st.ClassCount, st.ClassBound, Moments(st), Tolerance(ctx), params, ctx.trap);
    st.P3Alpha = params.Alpha;
    st.P3Beta = params.Beta;
    st.P3Tau = params.Tau;
    Store(st, 4, std::move(fit));
    return "";
}

std::string FitLogPearson3(data::AppContext& ctx) {
    auto& st = ctx.state;
    if (RefuseLogs(ctx)) return "";
    ui::ShowHint(ctx.con, " Now, computting the Log-Pearson Type III Distribution. Please waitting ...");
    P3Params params{st.LP3Alpha, st.LP3Beta, st.LP3Tau};
    std::optional<FitArrays> fit = LogPearson3Fit(st.ClassCount, st.ClassBound, Moments(st),
                                                  st.NonPositiveCount, Tolerance(ctx), params, ctx.trap);
    if (!fit) return "";
    st.LP3Alpha = params.Alpha;
    st.LP3Beta = params.Beta;
    st.LP3Tau = params.Tau;
    Store(st, 5, std::move(*fit));
    return "";
}

std::string RunFit(data::AppContext& ctx, int k) {
    switch (k) {
        case 1:
            return FitNormal(ctx);
        case 2:
            return FitLogNormal(ctx);
        case 3:
            return FitEv1(ctx);
        case 4:
            return FitPearson3(ctx);
        case 5:
            return FitLogPearson3(ctx);
        default:
            return "";
    }
}

void PrintFitReport(data::AppContext& ctx, runtime::Printer& out, int k) {
    if (k < 1 || k > 5) return;
    const auto& st = ctx.state;
    const auto d = static_cast<size_t>(k);
    PrintFitTable(out, ctx.cfg.menu.MenuText[static_cast<size_t>(Entry(4, k))], st.ClassCount, st.ClassBound,
                  st.ClassNumber, st.ClassPercent, st.ClassCumPercent, st.FitK[d], st.FitDensity[d],
                  st.FitProb[d], ctx.trap);
    if (k == 3) PrintParameterLine(out, Ev1Params{st.Ev1Alpha, st.Ev1U});
    if (k == 4) PrintParameterLine(out, P3Params{st.P3Alpha, st.P3Beta, st.P3Tau});
    if (k == 5) PrintParameterLine(out, P3Params{st.LP3Alpha, st.LP3Beta, st.LP3Tau});
}

}  // namespace stats
