// The command table of the menus, and the display of the results a command
// left behind.
#pragma once

#include <string>

#include "data/app_context.h"
#include "data/loader.h"

namespace shell {

// Runs the command bound to (menu, item); places without one return "".
[[nodiscard]] std::string RunCommand(data::AppContext& ctx, int menu, int item);

// Writes what the last step left to be shown into the work area and the status line.
void ShowPendingResults(data::AppContext& ctx);

// After a load: clears the work area while nothing has been written to it,
// draws the status line and, for a class file, prints the class table.
void ShowLoadedFile(data::AppContext& ctx);

// Prints the class table at WorkRow, WorkCol in the work area and stores the cursor.
void PrintClassTableIntoLog(data::AppContext& ctx);

// Prints the fit table of distribution k (and its parameter line) at WorkRow,
// WorkCol in the work area and stores the cursor.
void PrintFitIntoLog(data::AppContext& ctx, int k);

// The statistics steps of a class-file load.
[[nodiscard]] data::ClassFileHooks ClassFileHooks();

}  // namespace shell
