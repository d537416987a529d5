// The dispatcher: from a menu item to its command, and the display of the
// results a command left behind.
#pragma once

#include "data/app_context.h"
#include "data/commands.h"

namespace shell {

// Runs the command; a run-time error it does not trap itself ends it through
// the error trap (nothing done).
[[nodiscard]] data::CommandResult RunCommand(data::AppContext& ctx, data::CommandId id);

// Runs the command bound to (menu, item); places without one do nothing.
[[nodiscard]] data::CommandResult RunCommandAt(data::AppContext& ctx, int menu, int item);

// Writes what the last step left to be shown into the work area and the status line.
void ShowPendingResults(data::AppContext& ctx);

}  // namespace shell
