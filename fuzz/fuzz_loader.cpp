// The data-file loader on arbitrary bytes: the file is named on the command
// line, so the start-up path runs (the probe, LoadDataFile, the status line and,
// for a class file, the grouped statistics and the class table).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (fuzz::AnnouncesLargeCount(bytes)) return -1;  // keep it out of the corpus
    fuzz::WriteScratch(data, size);
    fuzz::Session s;
    try {
        shell::OpenCommandLineFile(s.ctx, {fuzz::ScratchPath()});
    } catch (const platform::ScriptExhausted&) {
        // A reader kept waiting for keys after many Esc answers; not a fault
        // of the input, and the fuzzer's timeout catches real hangs.
    }
    return 0;
}
