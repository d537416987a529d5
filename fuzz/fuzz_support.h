// Shared pieces of the fuzz targets: a scratch file for readers that open a
// path, and the in-memory screen and state a reader works on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/app_context.h"
#include "platform/fake_console.h"
#include "shell/command_table.h"

namespace fuzz {

// The path of one scratch file in a private temporary directory, made on the
// first call and removed at exit; WriteScratch replaces its bytes.
[[nodiscard]] const std::string& ScratchPath();
void WriteScratch(const std::uint8_t* data, std::size_t size);

// Whether any line of a data file (as the loader's line reader sees it: NUL
// dropped, CR or LF ends it) announces more values than a fuzz run should
// sort: the sort is a plain bubble sort with a progress call at every
// comparison, quadratic by design, and the benchmark measures it.
[[nodiscard]] bool AnnouncesLargeCount(std::string_view bytes);

// A fresh console, state and configuration with a recording error trap.
// The console answers every key wait with Esc, so readers that wait for a
// key go on; a reader stuck in a key loop ends with ScriptExhausted.
struct Session {
    platform::FakeConsole con;
    data::AnalysisState state;
    ui::Config cfg;
    runtime::RecordingTrap trap;
    data::AppContext ctx{
        .con = con, .state = state, .cfg = cfg, .trap = trap, .commands = &shell::StandardBinding()};
};

}  // namespace fuzz
