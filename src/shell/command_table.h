// The one place where menu positions meet commands: which item of the
// INI file's menus runs which command.
#pragma once

#include <optional>

#include "data/commands.h"

namespace shell {

// Every command's item: menu 1 File (open, DOS shell, exit, save and print
// the log), 2 Info, 3
// Statistics, 4 the five fits, 5 the two tests, 6 the three charts, 7 the
// automatic analysis, the return periods, the optimization and the
// confidence limits.
[[nodiscard]] const data::CommandBinding& StandardBinding();

// The command bound to (menu, item); none for a place without one.
[[nodiscard]] std::optional<data::CommandId> CommandAt(int menu, int item);

}  // namespace shell
