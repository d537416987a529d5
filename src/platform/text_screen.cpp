/*
 * Keeps the pages of character cells in memory and moves a cursor through a scrolling window of
 * rows. Text goes to the active page at row_ and col_ with the attribute Color last set; when a
 * line fills, Print and PrintChar go through NewLine, which calls ScrollUp at the window's bottom.
 * Rows and columns count from 1, and arguments are checked before a member changes. Readers poll
 * two counters, generation_ for the picture and state_ for the rest as well.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "runtime/error_trap.h"

namespace platform {

using runtime::ErrorCode;
using runtime::Raise;

TextScreen::TextScreen() {
    for (auto& page : pages_) page.fill(Cell{});
}

void TextScreen::Color(int fg, int bg) {
    if (fg < 0 || fg > 31 || bg < 0 || bg > 15) Raise(ErrorCode::IllegalFunctionCall);
    fg_ = fg;
    bg_ = bg;
    // Color(20, 9) packs to 0x94: foreground 4, background 9 & 7 = 1, and 0x80 for blinking. fg_
    // and bg_ keep 20 and 9 for Fore and Back.
    attr_ = MakeAttr(fg, bg);
    ++state_;
}

void TextScreen::View(int top, int bottom) {
    if (top < 1 || bottom > kRows || top > bottom) Raise(ErrorCode::IllegalFunctionCall);
    top_ = top;
    bottom_ = bottom;
    row_ = top;
    col_ = 1;
    wrapPending_ = false;
    ++state_;
}

void TextScreen::ClearRows(int first, int last) {
    auto& page = pages_[static_cast<size_t>(active_)];
    // The last row is included: ClearRows(2, 3) fills cells 80 to 239.
    std::fill(page.begin() + (first - 1) * kCols, page.begin() + last * kCols, Cell{' ', attr_});
    Changed();
}

void TextScreen::Cls() {
    ClearRows(top_, bottom_);
    row_ = top_;
    col_ = 1;
    wrapPending_ = false;
}

void TextScreen::ClsAll() {
    ClearRows(1, kRows);
    row_ = top_;
    col_ = 1;
    wrapPending_ = false;
}

void TextScreen::Locate(int row, int col) {
    if (col < 1 || col > kCols) Raise(ErrorCode::IllegalFunctionCall);
    if ((row < top_ || row > bottom_) && row != kRows) Raise(ErrorCode::IllegalFunctionCall);
    row_ = row;
    col_ = col;
    wrapPending_ = false;
    ++state_;
}

void TextScreen::ScrollUp() {
    if (scrollObserver_) scrollObserver_(active_, top_);
    auto& page = pages_[static_cast<size_t>(active_)];
    // The target lies before the source, so a forward copy is right for the overlap. A window of
    // one row copies nothing and is just blanked.
    std::copy(page.begin() + top_ * kCols, page.begin() + bottom_ * kCols, page.begin() + (top_ - 1) * kCols);
    std::fill(page.begin() + (bottom_ - 1) * kCols, page.begin() + bottom_ * kCols, Cell{' ', attr_});
    Changed();
}

void TextScreen::NewLine() {
    ++state_;
    // Dropping the pending wrap makes 80 characters and a line end advance one row, not two.
    wrapPending_ = false;
    col_ = 1;
    if (row_ == bottom_ || row_ > bottom_) {
        // Below the window (the hint line) a line end scrolls the window too.
        row_ = bottom_;
        ScrollUp();
    } else {
        ++row_;
    }
}

void TextScreen::PrintChar(std::uint8_t ch) {
    if (wrapPending_) NewLine();
    At(row_, col_) = Cell{ch, attr_};
    Changed();
    if (col_ == kCols) {
        wrapPending_ = true;
    } else {
        ++col_;
    }
}

// Row by row: the same cells, cursor and counters as PrintChar for each
// character in turn.
void TextScreen::Print(std::string_view cp437) {
    while (!cp437.empty()) {
        if (wrapPending_) NewLine();
        // At column 75 six cells are left, so ten characters split into 6 and 4. col_ reaches 81
        // and is put back to 80 with the wrap pending.
        const size_t n = std::min(cp437.size(), static_cast<size_t>(kCols - col_ + 1));
        Cell* cell = &At(row_, col_);
        for (size_t i = 0; i < n; ++i) cell[i] = Cell{static_cast<std::uint8_t>(cp437[i]), attr_};
        generation_ += n;
        state_ += n;
        col_ += static_cast<int>(n);
        if (col_ > kCols) {
            col_ = kCols;
            wrapPending_ = true;
        }
        cp437.remove_prefix(n);
    }
}

const Cell& TextScreen::CellAt(int page, int row, int col) const {
    if (page < 0 || page >= kPages || row < 1 || row > kRows || col < 1 || col > kCols)
        Raise(ErrorCode::IllegalFunctionCall);
    return pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * kCols + (col - 1))];
}

void TextScreen::CopyPage(int from, int to) {
    if (from < 0 || from >= kPages || to < 0 || to >= kPages) Raise(ErrorCode::IllegalFunctionCall);
    pages_[static_cast<size_t>(to)] = pages_[static_cast<size_t>(from)];
    Changed();
}

void TextScreen::SetActivePage(int page) {
    if (page < 0 || page >= kPages) Raise(ErrorCode::IllegalFunctionCall);
    active_ = page;
    ++state_;
}

void TextScreen::SetVisualPage(int page) {
    if (page < 0 || page >= kPages) Raise(ErrorCode::IllegalFunctionCall);
    visual_ = page;
    // Counts as a change of the picture although no cell is written, so readers of Generation look
    // again.
    Changed();
}

}  // namespace platform
