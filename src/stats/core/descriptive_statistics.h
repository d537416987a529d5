// Descriptive statistics of a series of values: plain and log-space moments.
#pragma once

#include <cstdint>

#include "runtime/error_trap.h"
#include "runtime/num.h"
#include "stats/core/data_kind.h"
#include "stats/core/stat_summary.h"

namespace stats {

// Fills `summary` from values(1..count) and sets `nonPositiveCount` to the
// number of values <= 0. Population selects the population formulas, Sample
// or None the sample ones; any other kind computes only Mean and, when every value is positive, LogMean. The
// log-space fields are computed only when every value is positive. A statement that fails goes to `trap` and
// leaves its field unchanged.
void DescriptiveStatistics(std::int16_t count, const runtime::Array<float>& values, DataKind kind,
                           StatSummary& summary, std::int16_t& nonPositiveCount, runtime::ErrorTrap& trap);

}  // namespace stats
