// Screen primitives from which every window is built: the hint line, key
// waits, frames, items with hot letters, the progress bar, padding, Alt codes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "ui/config.h"

namespace ui {

// Row 25 in 10 on 3, cleared, the text from column 1; afterwards colours 7 on 0,
// the window rows 2..23 and the cursor at (2, 1).
void ShowHint(platform::Console& con, std::string_view cp437);

// Empties the keyboard buffer, then waits for one key (the clock ticks meanwhile).
[[nodiscard]] std::string WaitKey(platform::Console& con);

// The same for a "press any key" wait: a turn of the mouse wheel is no key
// press and leaves the window (or the chart) on show.
[[nodiscard]] std::string WaitKeyPress(platform::Console& con);

// " Please press any key to continue ......" at (row, col) (both nonzero) or at
// the cursor, then one key.
void PressAnyKey(platform::Console& con, int row, int col);

// Single-line frame with blanked interior, in the current colours.
void DrawBox(platform::Console& con, int top, int left, int bottom, int right);
void DrawTitledBox(platform::Console& con, std::string_view title, int top, int left, int bottom, int right);

// An item in the menu colours (or the selected colours) with its hot letter in HotKeyColor.
void DrawItem(platform::Console& con, const Colors& colors, std::string_view text, int row, int col,
              std::string_view hotLetter, int hotRow, int hotCol);
void DrawItemSelected(platform::Console& con, const Colors& colors, std::string_view text, int row, int col,
                      std::string_view hotLetter, int hotRow, int hotCol);

// Progress bar on `row` with the percentage at columns 37..43. The caller keeps
// lastCol between calls, starting from 0; returns the new value.
//
// A call that would draw exactly what is already there (same row, total,
// colours and lastCol, nothing drawn on the screen since, and done within the
// range over which neither the bar end nor the text changes) only puts back
// the window, cursor and colours the drawing leaves, and offers the console a
// step. What the last drawing left is kept in the console's ProgressMemo.
// total 0 is a division by zero; done beyond total keeps the bar at column 80.
inline std::int16_t ShowProgress(platform::Console& con, const Colors& colors, float done, float total,
                                 std::int16_t lastCol, int row);
// The percentage as the progress bar shows it: NumberText's form cut after
// the first decimal, 5 characters right-aligned, then " %"; "  0._ %" below
// a tenth.
[[nodiscard]] std::string ProgressPercentText(float percent);
// Makes the next ShowProgress on `con` draw in full.
void ForgetProgress(platform::Console& con);
// Number of ShowProgress calls on `con` that drew (for tests and benchmarks).
[[nodiscard]] std::uint64_t ProgressRedraws(platform::Console& con);
// The largest done up to which ShowProgress calls with these arguments, from
// a done of at least `from`, draw nothing and only offer the console a step;
// -infinity when the next call may draw. Lets long loops run the steps in
// between without the calls, offering the console the same steps in one.
[[nodiscard]] inline float ProgressQuietThrough(platform::Console& con, const Colors& colors, float from,
                                                float total, std::int16_t lastCol, int row);

// A message too long for one row of a box, as rows of at most `width`
// characters, each broken after a blank or a slash where there is one.
[[nodiscard]] std::vector<std::string> WrapMessage(std::string text, std::size_t width = 76);

// Pads text with fill until it has `length` characters: side 0 in front, 1 behind.
[[nodiscard]] std::string PadString(int length, std::string_view text, std::string_view fill, int side);

// Alt + the first letter of text: "\0" and the scan code; "" for no letter.
[[nodiscard]] std::string AltKeyCode(std::string_view text);

// Selected colours of an item: 15 - MenuFore on 7 - MenuBack. A blinking
// MenuFore (16..31) selects as 15 - (MenuFore - 16), not blinking; a
// background is taken modulo 8, as the screen shows it.
[[nodiscard]] int SelectedFore(const Colors& colors);
[[nodiscard]] int SelectedBack(const Colors& colors);

namespace detail {

[[nodiscard]] inline std::uint64_t ColorKey(const Colors& colors) {
    static_assert(offsetof(Colors, UnSelectColor) == 3 * sizeof(std::int16_t));
    std::uint64_t key;
    std::memcpy(&key, &colors.MenuFore, sizeof key);
    return key;
}

// Nonzero unless the screen and the arguments are as the last drawing left them.
[[nodiscard]] inline std::uint64_t ProgressDiffers(platform::Console& con, const Colors& colors, float total,
                                                   std::int16_t lastCol, int row) {
    const platform::ProgressMemo& c = con.Progress();
    return (con.Screen().StateGeneration() ^ c.state) | (ColorKey(colors) ^ c.colorKey) |
           static_cast<std::uint32_t>((lastCol ^ c.lastCol) | (row ^ c.row) |
                                      (std::bit_cast<std::int32_t>(total) ^ c.totalBits));
}

// Everything ShowProgress does when its one test fails: puts back window,
// cursor and colours when only they changed, or draws.
std::int16_t ShowProgressSlow(platform::Console& con, const Colors& colors, float done, float total,
                              std::int16_t lastCol, int row);

}  // namespace detail

// Called once per step of long loops, so the check whether anything would
// change is inline, and is one test of all fields taken together.
inline std::int16_t ShowProgress(platform::Console& con, const Colors& colors, float done, float total,
                                 std::int16_t lastCol, int row) {
    const platform::ProgressMemo& c = con.Progress();
    const bool inRange = (done >= c.lo) & (done <= c.hi);
    if ((detail::ProgressDiffers(con, colors, total, lastCol, row) == 0 && inRange) || con.ProgressHidden()) {
        con.Step();
        return lastCol;
    }
    return detail::ShowProgressSlow(con, colors, done, total, lastCol, row);
}

inline float ProgressQuietThrough(platform::Console& con, const Colors& colors, float from, float total,
                                  std::int16_t lastCol, int row) {
    const platform::ProgressMemo& c = con.Progress();
    if (con.ProgressHidden()) return std::numeric_limits<float>::infinity();
    if (detail::ProgressDiffers(con, colors, total, lastCol, row) != 0 || !(from >= c.lo) || !(from <= c.hi))
        return -std::numeric_limits<float>::infinity();
    return c.hi;
}

}  // namespace ui
