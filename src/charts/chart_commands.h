// The two chart commands of the chart menu.
#pragma once

#include "data/app_context.h"

namespace charts {

// The class percentages as bars with the density curves of the ticked
// distributions. Leaves nothing for the log.
data::CommandResult FrequencyChart(data::AppContext& ctx);

// The cumulative class percentages as bars with the distribution functions
// of the ticked distributions, on a fixed 0 to 100 percent scale. Leaves
// nothing for the log.
data::CommandResult CumulativeChart(data::AppContext& ctx);

}  // namespace charts
