// The Extreme Value Type I cumulative probability and density.
#pragma once

#include "stats/core/fit_types.h"

namespace stats {

// EV I cumulative probability; never exactly 1 (1 becomes 0.99999988, the
// largest single below 1), so that 1 / (1 - F) stays finite.
[[nodiscard]] float Ev1Cdf(const Ev1Params& ev1, float x);

// EV I density.
[[nodiscard]] float Ev1Pdf(const Ev1Params& ev1, float x);

}  // namespace stats
