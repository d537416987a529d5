// The PC colour text screen: eight pages of 80 x 25 cells, a text window,
// a cursor and the current colours. This model is what the program shows;
// terminals only present page 0 of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kPages = 8;

// A code page 437 character and a PC attribute byte:
// bits 0-3 foreground, 4-6 background, 7 blinking.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Page = std::array<Cell, kRows * kCols>;

// Attribute byte of foreground 0..31 (16..31 blinking) on background 0..7.
[[nodiscard]] constexpr std::uint8_t MakeAttr(int fg, int bg) {
    return static_cast<std::uint8_t>((fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 0x80 : 0));
}

class TextScreen {
public:
    TextScreen();

    // Colours for later output. Foreground 0..31, background 0..15 (taken
    // modulo 8); other values are an illegal function call.
    void Color(int fg, int bg);
    [[nodiscard]] int Fore() const { return fg_; }
    [[nodiscard]] int Back() const { return bg_; }

    // Rows top..bottom become the text window; the cursor goes to (top, 1).
    void View(int top, int bottom);
    void ViewAll() { View(1, kRows); }
    [[nodiscard]] int ViewTop() const { return top_; }
    [[nodiscard]] int ViewBottom() const { return bottom_; }

    // Clears the window (Cls) or the whole screen (ClsAll) in the current
    // colours; the cursor goes to the window's first row, column 1.
    void Cls();
    void ClsAll();

    // Rows outside the window may not be addressed, except row 25 (the hint line).
    void Locate(int row, int col);
    [[nodiscard]] int Row() const { return row_; }
    [[nodiscard]] int Col() const { return col_; }

    // Prints code page 437 bytes at the cursor, one cell each. Past column 80
    // the text goes on at the next row; below the window's last row the
    // window scrolls up.
    void Print(std::string_view cp437);
    void PrintChar(std::uint8_t ch);
    // Line end: column 1 of the next row, scrolling the window at its last row.
    void NewLine();
    void PrintLine(std::string_view cp437) {
        Print(cp437);
        NewLine();
    }

    // Reads back a cell of the page written to (or of the given page).
    [[nodiscard]] std::uint8_t CharAt(int row, int col) const { return CellAt(active_, row, col).ch; }
    [[nodiscard]] std::uint8_t AttrAt(int row, int col) const { return CellAt(active_, row, col).attr; }
    [[nodiscard]] const Cell& CellAt(int page, int row, int col) const;

    // Copies a whole page onto another.
    void CopyPage(int from, int to);
    void SetActivePage(int page);
    void SetVisualPage(int page);
    [[nodiscard]] int ActivePage() const { return active_; }
    [[nodiscard]] int VisualPage() const { return visual_; }
    [[nodiscard]] const Page& PageCells(int page) const { return pages_.at(static_cast<size_t>(page)); }

    // Grows with every change of any cell; a reader compares it to learn
    // whether anything was drawn since it last looked.
    [[nodiscard]] std::uint64_t Generation() const { return generation_; }
    // Grows with every change of a cell, the cursor, the window, the colours
    // or the page written to: equal values mean an untouched screen state.
    [[nodiscard]] std::uint64_t StateGeneration() const { return state_; }

    // Called with the page and the first row of the text window just before
    // a scroll pushes that row out, so a reader can keep what scrolled away.
    void SetScrollObserver(std::function<void(int page, int row)> observer) {
        scrollObserver_ = std::move(observer);
    }

    // Cursor shape for presenters: shown or hidden.
    void SetCursorVisible(bool visible) {
        cursorVisible_ = visible;
        ++state_;
    }
    [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }

private:
    Cell& At(int row, int col) {
        return pages_[static_cast<size_t>(active_)][static_cast<size_t>((row - 1) * kCols + (col - 1))];
    }
    void ClearRows(int first, int last);
    void ScrollUp();

    std::array<Page, kPages> pages_{};
    int fg_ = 7;
    int bg_ = 0;
    std::uint8_t attr_ = 0x07;
    int top_ = 1;
    int bottom_ = kRows;
    int row_ = 1;
    int col_ = 1;
    // Set after a character went into column 80: the next one starts a new row.
    bool wrapPending_ = false;
    int active_ = 0;
    int visual_ = 0;
    bool cursorVisible_ = true;
    std::function<void(int, int)> scrollObserver_;
    std::uint64_t generation_ = 0;
    std::uint64_t state_ = 0;
    void Changed() {
        ++generation_;
        ++state_;
    }
};

}  // namespace platform
