// Report text onto the text screen: the log at the cursor, result windows in
// the menu colours.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "runtime/error_trap.h"
#include "runtime/printer.h"
#include "ui/config.h"

namespace ui {

class ScreenPrinter final : public runtime::Printer {
public:
    ScreenPrinter(platform::Console& con, const Colors& colors, runtime::ErrorTrap& trap)
        : con_(con), screen_(con.Screen()), colors_(colors), trap_(trap) {}

    void Text(std::string_view cp437) override { screen_.Print(cp437); }
    // Each line end offers the console a frame, so that the screen follows a
    // long report as it prints (at most at the console's frame rate).
    void EndLine() override {
        screen_.NewLine();
        con_.Present(false);
    }
    // Blanks up to the next print zone, like a comma in a print list; from
    // column 71 on, a line end.
    void NextZone() override;

    // Each of these is one statement for the error trap: a colour out of
    // range or a place outside the text window has no effect.
    void OpenWindow(std::string_view title, int top, int left, int bottom, int right) override;
    void SetInk(runtime::Ink ink) override;
    void At(int row, int col, std::string_view cp437) override;

private:
    platform::Console& con_;
    platform::TextScreen& screen_;
    const Colors& colors_;
    runtime::ErrorTrap& trap_;
};

}  // namespace ui
