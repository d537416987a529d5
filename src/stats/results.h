// The display of what a command left to be shown, shared by the menus and the
// automatic analysis: the status line, the class table and the fit tables in
// the work-area log.
#pragma once

#include "data/app_context.h"
#include "data/loader.h"

namespace stats {

// Prints the class table at WorkRow, WorkCol in the work area and stores the cursor.
void PrintClassTableIntoLog(data::AppContext& ctx);

// Prints the fit table of distribution k (and its parameter line) at WorkRow,
// WorkCol in the work area and stores the cursor.
void PrintFitIntoLog(data::AppContext& ctx, int k);

// After a load: clears the work area while nothing has been written to it,
// draws the status line and, for a class file, prints the class table.
void ShowLoadedFile(data::AppContext& ctx);

// A class table left pending: the status line with its classes and the table
// into the log. Clears the mark.
void ShowClassTableResult(data::AppContext& ctx);

// A fit left pending: its table into the log (nothing after a refused fit),
// then the menus a shown fit unlocks. Clears the mark.
void ShowFitResult(data::AppContext& ctx);

// Writes what the last step left to be shown into the work area and the status line.
void ShowPendingResults(data::AppContext& ctx);

// The statistics steps of a class-file load.
[[nodiscard]] data::ClassFileHooks ClassFileHooks();

}  // namespace stats
