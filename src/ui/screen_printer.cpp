/*
 * Puts report output on the text screen, sending frames, inks and placed text through the error
 * trap.
 */
#include "ui/screen_printer.h"

#include <string>

#include "runtime/number_format.h"
#include "ui/primitives.h"

namespace ui {

void ScreenPrinter::NextZone() {
    const int col = screen_.Col();
    const int next = runtime::NextPrintZone(col);
    // Zero means the line ends here; used as a column it would make the blank count negative, huge
    // as size_t.
    if (next == 0) {
        screen_.NewLine();
        return;
    }
    screen_.Print(std::string(static_cast<size_t>(next - col), ' '));
}

void ScreenPrinter::OpenWindow(std::string_view title, int top, int left, int bottom, int right) {
    SetInk(runtime::Ink::Normal);
    trap_.Run([&] { DrawTitledBox(con_, title, top, left, bottom, right); });
}

void ScreenPrinter::SetInk(runtime::Ink ink) {
    int fore = colors_.MenuFore;
    if (ink == runtime::Ink::Dim) fore = colors_.UnSelectColor;
    if (ink == runtime::Ink::Hot) fore = colors_.HotKeyColor;
    trap_.Run([&] { screen_.Color(fore, colors_.MenuBack); });
}

void ScreenPrinter::At(int row, int col, std::string_view cp437) {
    // One run covers both calls, so a Locate that fails also skips the Print.
    trap_.Run([&] {
        screen_.Locate(row, col);
        screen_.Print(cp437);
    });
}

}  // namespace ui
