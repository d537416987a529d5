// The five distribution-fit commands and the report of a fitted distribution.
#pragma once

#include "data/app_context.h"
#include "data/commands.h"
#include "runtime/printer.h"

namespace stats {

// Each fits its distribution to the class table, stores the class arrays (and
// the parameters of distributions 3 to 5) in the state and marks the fit as
// done and pending for the log. The log-based fits refuse data holding a value
// of 0 or less with a hint (and a key wait outside the automatic analysis) and
// change nothing. Each returns results to show, or nothing done when refused.
data::CommandResult FitNormal(data::AppContext& ctx);
data::CommandResult FitLogNormal(data::AppContext& ctx);
data::CommandResult FitEv1(data::AppContext& ctx);
data::CommandResult FitPearson3(data::AppContext& ctx);
data::CommandResult FitLogPearson3(data::AppContext& ctx);

// Runs the fit command of distribution k (1..5); other numbers do nothing.
data::CommandResult RunFit(data::AppContext& ctx, int k);

// The fit table of distribution k, titled with its command's item text, and for k = 3,
// 4 and 5 its parameter line.
void PrintFitReport(data::AppContext& ctx, runtime::Printer& out, int k);

}  // namespace stats
