// The standard normal routines and the Normal and Log-Normal fits of a class table.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/error_trap.h"
#include "runtime/num.h"
#include "stats/core/data_kind.h"
#include "stats/core/fit_types.h"
#include "stats/core/stat_summary.h"

namespace stats {

// Standard normal cumulative probability (polynomial approximation, error
// below 2.5e-4): NormalCdf(1) is 0.84112.
[[nodiscard]] float NormalCdf(float z);

// Standard normal density.
[[nodiscard]] float NormalPdf(float z);

// The moments every fit works from: the class statistics for a class file
// (kind Class), otherwise the statistics of the values.
[[nodiscard]] const StatSummary& FitMoments(DataKind kind, const StatSummary& dataStats,
                                            const StatSummary& classStats);

// Normal fit of the classes 1..n with upper bounds bounds(1..n): K is the
// standardised upper bound, Density the standard normal density at the
// standardised mid-point, Prob the class probability (the first and the last
// class take the tails). Uses Mean and StdDev of `moments`.
[[nodiscard]] FitArrays NormalFit(int n, const runtime::Array<float>& bounds, const StatSummary& moments,
                                  runtime::ErrorTrap& trap);

// The same in ln x with LogMean and LogStdDev. Refused (nullopt, nothing
// computed) when the data hold a value <= 0.
[[nodiscard]] std::optional<FitArrays> LogNormalFit(int n, const runtime::Array<float>& bounds,
                                                    const StatSummary& moments, std::int16_t nonPositiveCount,
                                                    runtime::ErrorTrap& trap);

// The hint a log-based fit shows when it is refused.
inline constexpr const char* kNoLogHint = " Data has zero value. Can not Log(Data)!!";

}  // namespace stats
