// The INI readers on arbitrary bytes: [Menu] (then the key codes and the menu
// bar it lays out), [Color] (with its help screens), [Options] and the
// [Chi-Square] table look-up.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "stats/chi_square_command.h"
#include "ui/ini_file.h"
#include "ui/menu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteScratch(data, size);
    const std::string& path = fuzz::ScratchPath();
    fuzz::Session s;
    s.state.IniPath = path;
    try {
        const std::int16_t menus = ui::ReadMenuSection(path, s.cfg.menu, s.trap);
        ui::ShowColorNotices(s.con, ui::ReadColorSection(path, s.cfg.colors, ui::TimeSeed(s.con.Now())),
                             s.trap);
        ui::ReadOptionsSection(path, s.cfg.options, s.trap);
        if (menus > 0) {
            ui::BuildMenuKeyCodes(s.cfg.menu, 7, 6);
            s.trap.Run([&] { ui::DrawMenuBar(s.con, s.cfg); });
        }
        // Class counts around the table's rows and reliabilities inside,
        // at and beyond its columns.
        for (const int n : {5, 33, 200}) {
            for (const float r : {0.9f, 0.995f, 0.0f}) {
                float reliability = r;
                float c2 = 0;
                float c3 = 0;
                (void)stats::ChiSquareCritical(s.ctx, reliability, n, c2, c3);
            }
        }
    } catch (const platform::ScriptExhausted&) {
    }
    return 0;
}
