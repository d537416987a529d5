// The dialog engines: a row of push buttons, the framed yes/no question and
// the check list. The caller draws the window; the engines draw the items
// and read the keys. Indices are 1-based: item i is element i - 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "ui/config.h"

namespace ui {

// A push button: its text exactly as printed (" Yes "), its hot letter,
// which stands at column col + hot.Pos (the text begins with a blank).
struct Button {
    std::string text;
    HotKeyMark hot;
    int col = 0;
};

// Runs the buttons on `row`, starting on button `current`. Returns the
// chosen button 1..count, or 0 after Esc.
[[nodiscard]] std::int16_t ChooseButton(platform::Console& con, const Colors& colors, int row,
                                        const std::vector<Button>& buttons, std::int16_t current);

// The frame, question text, button frames and hint of a yes/no question.
struct YesNoQuestion {
    std::string_view title;
    int top = 0, left = 0, bottom = 0, right = 0;
    int buttonRow = 0, yesCol = 0, noCol = 0;
    std::string_view hint;
    int textRow = 0, textCol = 0;
    std::string_view text;
};

// Draws the question and returns "Yes" or "No" (No and Esc alike). The window
// stays on the screen.
[[nodiscard]] std::string AskYesNo(platform::Console& con, const Colors& colors, const YesNoQuestion& q);

// Check-list item states.
inline constexpr std::int16_t kUnavailable = 0;  // drawn in UnSelectColor, cannot be chosen
inline constexpr std::int16_t kUnticked = 1;
inline constexpr std::int16_t kTicked = 2;

// A check-list item; its hot letter stands at col + hot.Pos - 1, its mark
// "*" at col - 2.
struct CheckItem {
    std::string text;
    HotKeyMark hot;
    int row = 0, col = 0;
    std::int16_t state = kUnavailable;
};

// Runs the list starting on item `current`; the last item is the OK item.
// Returns the item count when confirmed, 0 after Esc. The states are left
// as the user changed them in both cases.
[[nodiscard]] std::int16_t CheckList(platform::Console& con, const Colors& colors,
                                     std::vector<CheckItem>& items, std::int16_t current);

// Fills items 1..count-1 with the distributions (labels by distribution
// number, element 0 unused), ticking those marked fitted (likewise) and
// leaving the other states as they are, and item count with the OK item.
// Returns 0.
std::int16_t SetupDistributionList(int count, std::vector<CheckItem>& items,
                                   std::span<const ItemLabel> labels, std::span<const bool> fitted);

// A file or directory the program could not write, in a window of the work
// area: `what` (" Chart not saved: "), the whole path over as many rows as it
// needs, and the reason; then a key wait. The caller restores the screen.
void ShowPathProblem(platform::Console& con, const Colors& colors, std::string_view title,
                     std::string_view what, std::string_view path, std::string_view reason);

}  // namespace ui
