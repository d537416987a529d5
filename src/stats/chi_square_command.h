// The chi-square test command and its critical-value look-up in the INI file.
#pragma once

#include <cstdint>
#include <string>

#include "data/app_context.h"

namespace stats {

// The menu command: the check list of the fitted distributions, the per-class
// table of each ticked one written into the log behind the window, and the
// summary, shown again while the user changes the reliability. The test counts
// as done (a test step, the chi-square test marked) also when the list is
// cancelled, which computes and shows nothing. Returns results to show.
data::CommandResult ChiSquareTest(data::AppContext& ctx);

// Reads the [Chi-Square] table of the INI file (IniPath) afresh; see
// ChiSquareCriticalFromLines. Returns -1 without reading for n <= 4, and also
// when the file cannot be opened (LastError is reset then).
std::int16_t ChiSquareCritical(data::AppContext& ctx, float& reliability, int n, float& critical2,
                               float& critical3);

}  // namespace stats
