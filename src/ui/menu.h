// The menu bar on row 1 and the pull-down menus below it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "runtime/error_trap.h"
#include "ui/config.h"

namespace ui {

// What a pull-down needs from the program shell.
struct MenuHooks {
    // Runs the command at (menu, item); true when it asks to end the program.
    std::function<bool(int menu, int item)> RunCommand;
    // Whether a command left results to be shown.
    std::function<bool()> ResultsPending;
    // Writes the pending results into the work area.
    std::function<void()> ShowPendingResults;
    // Called once the results are shown and the bar redrawn: nothing is pending.
    std::function<void()> ResultsShown;
    // Reports a colour statement of the menus that fails; without it the error propagates.
    runtime::ErrorTrap* Trap = nullptr;
    // Offered every key of the main loop that opens no menu (PgUp, Home, ...);
    // returns a key for the main loop to handle next, or "".
    std::function<std::string(const std::string& key)> OtherKey = {};
    // Called while the main loop waits for a key at the menu hint; true when
    // it showed something over the screen (the hint is then shown again).
    std::function<bool()> Idle = {};
};

// MenuKeyCode (main + 8 * sub) = the Alt code of the entry's hot letter, for
// main = 1..mains and sub = 0..subs; two blanks for a letter outside a..z.
void BuildMenuKeyCodes(MenuTable& menu, int mains, int subs);

// The column of the sub-item texts of main item m: its Column, moved left
// so that the frame ends at column 80 when it would pass the right edge.
[[nodiscard]] int PullDownColumn(const MenuTable& menu, int m);

// The main item whose name on row 1 covers column `col`, 0 for none.
[[nodiscard]] int MenuAtColumn(const MenuTable& menu, int col);

// The key a left click stands for in the main loop: the Alt key of the main
// item clicked on the menu bar; "" for any other key or place.
[[nodiscard]] std::string MenuKeyOfClick(const MenuTable& menu, const std::string& key);

// Row 1 with every main item; disabled ones without hot-key colour.
// Leaves the window on rows 2..23 and the colours 7 on 0. With a trap, a
// colour statement that fails is reported and the rest is drawn.
void DrawMenuBar(platform::Console& con, const Config& cfg, runtime::ErrorTrap* trap = nullptr);

// Frame and sub-items of main item m (nothing for a menu without sub-items).
void DrawPullDown(platform::Console& con, const Config& cfg, int m, runtime::ErrorTrap* trap = nullptr);

// Entry (m, j) in the normal or the selected colours: j = 0 the main item on
// the bar, j >= 1 a sub-item in the open pull-down.
void DrawMenuEntry(platform::Console& con, const Config& cfg, int m, int j,
                   runtime::ErrorTrap* trap = nullptr);
void DrawMenuEntrySelected(platform::Console& con, const Config& cfg, int m, int j,
                           runtime::ErrorTrap* trap = nullptr);

// What a pull-down hands back to the main loop: the next key (the
// neighbouring main item's key after Left or Right, "" otherwise), or that
// the command chosen asks to end the program.
struct MenuStep {
    std::string nextKey;
    bool exit = false;
};

// Runs the pull-down of main item m with page 7 holding the screen beneath.
// choice: the sub-item chosen (1..6), 0 after Esc, -1 after Left or Right.
[[nodiscard]] MenuStep PullDownMenu(platform::Console& con, const Config& cfg, MenuHooks& hooks, int m,
                                    std::int16_t& choice);

}  // namespace ui
