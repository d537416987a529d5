// The optimization of the distribution: the SSE of every chosen distribution
// over the sorted observations, listed in the log, and the comparison window
// that names the best of those that passed the tests.
#pragma once

#include <array>
#include <string>

#include "data/app_context.h"
#include "runtime/printer.h"
#include "stats/core/distribution.h"

namespace analysis {

// The listing of distribution k with the expected values r and squared
// errors e (0..count) of the observations sorted(1..count).
void PrintSseListing(runtime::Printer& out, std::string_view name, int count,
                     const runtime::Array<float>& sorted, const runtime::Array<float>& r,
                     const runtime::Array<float>& e, runtime::ErrorTrap& trap);

// The names of the distributions 1..5; element 0 is unused.
using DistributionNames = stats::ByDistribution<std::string>;

// The window " Analysis of Optimization of Distribution ": the test results,
// the SSE of each distribution (sse[1..5]) and the verdict.
void PrintOptimizationWindow(runtime::Printer& out, const data::AnalysisState& st,
                             const stats::ByDistribution<float>& sse, const DistributionNames& names);

// The check list of the fitted distributions (not while the automatic
// analysis runs), the listing of each ticked one written into the log behind
// the window, the comparison window with the verdict and (not in the
// automatic analysis) a key wait. Esc in the list ends it with nothing shown.
// Records the optimization as the last step and returns results to show
// otherwise.
data::CommandResult OptimizationAnalysis(data::AppContext& ctx);

}  // namespace analysis
