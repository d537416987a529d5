// Descriptive statistics of a series of values: plain and log-space moments.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/error_trap.h"
#include "runtime/num.h"
#include "stats/core/stat_summary.h"

namespace stats {

// Fills `summary` from values(1..count) and sets `nonPositiveCount` to the
// number of values <= 0. `structure` "Population" selects the population
// formulas, "Sample" or "" the sample ones; any other text (e.g. "Class")
// computes only Mean and, when every value is positive, LogMean. The log-space
// fields are computed only when every value is positive. A statement that
// fails goes to `trap` and leaves its field unchanged.
void DescriptiveStatistics(std::int16_t count, const runtime::Array<float>& values,
                           std::string_view structure, StatSummary& summary, std::int16_t& nonPositiveCount,
                           runtime::ErrorTrap& trap);

}  // namespace stats
