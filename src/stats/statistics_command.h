// The statistics command and the statistics report window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/app_context.h"
#include "runtime/printer.h"
#include "stats/core/stat_summary.h"

namespace stats {

// The report window of a statistics record from row `top` to row `bottom`,
// titled with `name`: its frame and the eight moments.
void PrintStatisticsWindow(runtime::Printer& out, int top, int bottom, const StatSummary& summary,
                           std::string_view name);

// The report window of a statistics record from row `top` to row `bottom`,
// titled with `name`, and the print-destination buttons. Returns the button
// chosen: 1 " Printer ", 2 " File    ", 3 " Cancel  ", 0 after Esc.
std::int16_t ShowStatistics(data::AppContext& ctx, int top, int bottom, const StatSummary& summary,
                            std::string_view name);

// ShowStatistics, then " Printer " prints the window and " File    " writes it.
void StatisticsWindow(data::AppContext& ctx, int top, int bottom, const StatSummary& summary,
                      std::string_view name);

// Computes DataStats from the values, shows them (not while the automatic
// analysis runs) and unlocks the class table (milestone StatisticsDone).
data::CommandResult StatisticsCommand(data::AppContext& ctx);

}  // namespace stats
