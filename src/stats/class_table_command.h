// The class-table command: the number-of-classes dialog, the advanced
// setting, building the table and its statistics.
#pragma once

#include <cstdint>
#include <string>

#include "data/app_context.h"
#include "runtime/printer.h"
#include "stats/core/class_table.h"

namespace stats {

// Asks for the number of classes (or class start and step), builds the class
// table of the values with its grouped statistics, and sets the flags: a new
// table clears the fits and the test results. Esc, or keeping the default
// while a table exists, changes nothing. While the automatic analysis runs no
// button is asked for and the default is taken. Returns results to show
// (milestone ClassTableBuilt), or nothing done.
data::CommandResult ClassTableCommand(data::AppContext& ctx);

// The content of the " Number of Class " window: its frame, the guidance on
// the class count and the count in force.
void PrintClassGuidanceWindow(runtime::Printer& out, const ClassGuidance& guidance, std::int16_t count);

// The grouped statistics of the class table into ClassStats, with the class
// width `width` (a class-file load).
void ClassFileStatistics(data::AppContext& ctx, float width);

// The class table of the state through `out`.
void PrintClassTableReport(data::AppContext& ctx, runtime::Printer& out);

// Texts of the advanced setting's rejections.
inline constexpr const char* kCountTooSmall = " Number of class must be 2 or more !! ";
inline constexpr const char* kStepTooSmall = " Step Number must be greater than 0 !! ";

}  // namespace stats
