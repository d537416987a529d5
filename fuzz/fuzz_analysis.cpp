// The whole automatic analysis on arbitrary data files: the file is named on
// the command line with /A, under the shipped Quorv.INI (menu texts, colours,
// options and the chi-square table), so every step of the chain runs on
// whatever the loader made of the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/startup.h"
#include "ui/ini_file.h"
#include "ui/menu.h"

namespace {

const ui::Config& ShippedConfig() {
    static const ui::Config cfg = [] {
        fuzz::Session s;
        (void)ui::ReadMenuSection(QUORV_INI, s.cfg.menu, s.trap);
        ui::BuildMenuKeyCodes(s.cfg.menu, 7, 6);
        ui::ShowColorNotices(s.con, ui::ReadColorSection(QUORV_INI, s.cfg.colors, ui::TimeSeed(s.con.Now())),
                             s.trap);
        ui::ReadOptionsSection(QUORV_INI, s.cfg.options, s.trap);
        s.cfg.options.ChartDir.clear();  // nothing on disk
        return s.cfg;
    }();
    return cfg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (fuzz::AnnouncesLargeCount(bytes)) return -1;
    fuzz::WriteScratch(data, size);
    fuzz::Session s;
    s.cfg = ShippedConfig();
    s.state.IniPath = QUORV_INI;
    s.state.CommandLine = "INPUT.DAT /A";
    try {
        shell::OpenCommandLineFile(s.ctx, {fuzz::ScratchPath(), "/A"});
    } catch (const platform::ScriptExhausted&) {
    }
    return 0;
}
