// The ways out: the exit question, the exit sequence with the
// acknowledgement screen, and the DOS shell.
#pragma once

#include <string>

#include "data/app_context.h"

namespace shell {

// Exit requested when the user confirms, nothing done otherwise. The caller
// restores the screen.
[[nodiscard]] data::CommandResult ConfirmExit(data::AppContext& ctx);

// Stops the clock, draws the acknowledgement screen on a cleared screen,
// leaves the cursor at (24, 1) in 7 on 0 and returns to the start directory.
void ExitSequence(data::AppContext& ctx);

void ShowAcknowledgement(platform::Console& con);

// Runs the user's shell ($SHELL, else /bin/sh) interactively; leaves nothing for the log.
data::CommandResult DosShell(data::AppContext& ctx);

// The user's shell: $SHELL when set and not empty, else /bin/sh.
[[nodiscard]] std::string UserShell();

}  // namespace shell
