// The Kolmogorov-Smirnov test command.
#pragma once

#include <string>

#include "data/app_context.h"

namespace stats {

// The menu command: the check list of the fitted distributions, the per-value
// table of each ticked one written into the log behind the window, and the
// summary, shown again while the user changes the reliability. The test counts
// as done (a test step, the K-S test marked) and unlocks the
// optimization also when the list is cancelled. Returns results to show.
data::CommandResult KsTest(data::AppContext& ctx);

}  // namespace stats
