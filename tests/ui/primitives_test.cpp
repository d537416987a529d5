/*
 * Checks the console drawing and key helpers by running them on a fake console and reading back
 * the cells, attributes, window, cursor and colours they leave. Many of the drawing tests first
 * fill cells with a visible character, so that a cell left undrawn or wrongly overwritten shows
 * up. Attributes are compared as two hex digits per cell, background then foreground, so 1F is 15
 * on 1. The progress bar gets the closest look: one set of tests pins its cells and text, and
 * another replays long call sequences with and without the saved drawing state and expects equal
 * screens.
 */
#include "ui/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fake_console.h"
#include "platform/keys.h"
#include "runtime/cp437.h"
#include "runtime/error_trap.h"
#include "runtime/number_format.h"
#include "support/screen_text.h"

namespace {

using testing_support::Region;
using testing_support::RowAttrs;
using testing_support::RowText;

// The expected attributes below rest on these values: 1F is plain menu text, 1E the hot letter,
// and a selected item shows 0 on 6.
ui::Colors MenuColors() {
    ui::Colors c;
    c.MenuFore = 15;
    c.MenuBack = 1;
    c.HotKeyColor = 14;
    c.UnSelectColor = 8;
    return c;
}

// n cells of one attribute, as RowAttrs shows them.
std::string Attrs(int n, const char* hex) {
    std::string s;
    for (int i = 0; i < n; ++i) s += hex;
    return s;
}

// The count must not be negative, since the cast to size_t would turn it into a huge length.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

TEST(ShowHint, ClearsHintLineAndReturnsToWorkArea) {
    for (const std::string text : {"", " Now, Sort Data. Please waitting ......"}) {
        SCOPED_TRACE(text);
        platform::FakeConsole con;
        auto& scr = con.Screen();
        scr.ViewAll();
        scr.Locate(25, 1);
        // A row full of x proves that a short or empty hint also blanks the rest of the line.
        scr.Print(std::string(80, 'x'));
        ui::ShowHint(con, text);
        EXPECT_EQ(RowText(scr, 0, 25), text + Blanks(80 - static_cast<int>(text.size())));
        EXPECT_EQ(RowAttrs(scr, 0, 25), Attrs(80, "3A"));
        EXPECT_EQ(scr.ViewTop(), 2);
        EXPECT_EQ(scr.ViewBottom(), 23);
        EXPECT_EQ(scr.Row(), 2);
        EXPECT_EQ(scr.Col(), 1);
        EXPECT_EQ(scr.Fore(), 7);
        EXPECT_EQ(scr.Back(), 0);
    }
}

TEST(WaitKey, ReturnsTheNextKey) {
    platform::FakeConsole con({platform::keys::kDown, "a"});
    EXPECT_EQ(ui::WaitKey(con), platform::keys::kDown);
    EXPECT_EQ(ui::WaitKey(con), "a");
    EXPECT_EQ(con.ExtraReads(), 0);
}

// A "press any key" wait does not end on the mouse wheel, which scrolls the
// log elsewhere; the main loop's own wait still gets the wheel.
TEST(WaitKeyPress, TheWheelIsNoKeyPress) {
    using platform::keys::kWheelDown;
    using platform::keys::kWheelUp;
    // The first wait drops both wheel keys and ends on "a", so the last wheel key is still queued
    // for WaitKey, which must hand it over.
    platform::FakeConsole con({kWheelUp, kWheelDown, "a", kWheelUp});
    EXPECT_EQ(ui::WaitKeyPress(con), "a");
    EXPECT_EQ(ui::WaitKey(con), kWheelUp);
    EXPECT_EQ(con.ExtraReads(), 0);
}

TEST(PressAnyKey, PromptsOnTheHintLineAndConsumesOneKey) {
    platform::FakeConsole con({"q", "r"});
    auto& scr = con.Screen();
    // Row 25 lies outside this window, so the prompt must reach the hint line although the work
    // area is active.
    scr.View(2, 23);
    ui::PressAnyKey(con, 25, 1);
    EXPECT_EQ(RowText(scr, 0, 25, 1, 40), " Please press any key to continue ......");
    EXPECT_EQ(con.KeysLeft(), 1u);

    scr.Locate(10, 5);
    // With row 0 the column argument is ignored too: the 40 characters start at column 5, where
    // the cursor stands, and not at column 7.
    ui::PressAnyKey(con, 0, 7);  // a zero position prints at the cursor
    EXPECT_EQ(RowText(scr, 0, 10, 5, 44), " Please press any key to continue ......");
    EXPECT_EQ(con.KeysLeft(), 0u);
}

// Degenerate frames: two rows, one row, and no interior columns.
TEST(DrawBox, DrawsFramesOfEverySize) {
    struct Case {
        int top, left, bottom, right;
        std::vector<std::string> rows;  // rows top-1 .. bottom+1, columns left..right
    };
    const std::string none = "....";
    const Case cases[] = {
        {5, 10, 8, 13, {"....", "┌──┐", "│  │", "│  │", "└──┘", "...."}},
        {5, 10, 6, 13, {"....", "┌──┐", "└──┘", "...."}},
        {5, 10, 5, 13, {"....", "┌──┐", "...."}},
        {5, 10, 7, 11, {"..", "┌┐", "││", "└┘", ".."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << "," << c.left << "," << c.bottom << "," << c.right);
        platform::FakeConsole con;
        auto& scr = con.Screen();
        scr.ViewAll();
        // The dots show two things: the interior must be overwritten with blanks, and the rows
        // above and below and the column to the right must stay untouched.
        for (int r = 1; r <= 25; ++r) {
            scr.Locate(r, 1);
            scr.Print(std::string(80, '.'));
        }
        // DrawBox takes no colour arguments, so the frame and its interior are expected in the
        // colours set here.
        scr.Color(15, 1);
        ui::DrawBox(con, c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(Region(scr, 0, c.top - 1, c.left, c.bottom + 1, c.right), c.rows);
        for (int r = c.top; r <= c.bottom; ++r)
            EXPECT_EQ(RowAttrs(scr, 0, r, c.left, c.right), Attrs(c.right - c.left + 1, "1F"));
        EXPECT_EQ(RowText(scr, 0, c.top, c.right + 1, c.right + 1), ".");
    }
}

// Title column left + (right - left - length + 1) / 2, halves to even.
TEST(DrawTitledBox, CentresTheTitleInTheTopBorder) {
    struct Case {
        std::string title;
        int left, right, col;
    };
    // The two "ab" cases pin the rounding: always rounding halves up would give column 4 in the
    // first, and always cutting them would give column 4 in the second.
    const Case cases[] = {
        {" Exit Program ", 21, 60, 34},  // 21 + 26 / 2
        {"ab", 1, 7, 3},                 // 1 + 2.5 -> 2
        {"ab", 1, 9, 5},                 // 1 + 3.5 -> 4
        {"abc", 10, 20, 14},             // 10 + 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.left) + ".." + std::to_string(c.right));
        platform::FakeConsole con;
        auto& scr = con.Screen();
        scr.ViewAll();
        ui::DrawTitledBox(con, c.title, 9, c.left, 16, c.right);
        const int len = static_cast<int>(c.title.size());
        // The row is built column by column because a border character takes several bytes in the
        // string, so byte offsets do not match screen columns.
        std::string expected = "┌";
        for (int col = c.left + 1; col < c.right; ++col)
            expected += (col >= c.col && col < c.col + len)
                            ? c.title.substr(static_cast<size_t>(col - c.col), 1)
                            : "─";
        expected += "┐";
        EXPECT_EQ(RowText(scr, 0, 9, c.left, c.right), expected);
        EXPECT_EQ(RowText(scr, 0, 16, c.left, c.left), "└");
    }
}

// The last two arguments place the hot letter separately from the item: the item starts at column
// 5, and "O" is drawn over its second cell at column 6.
TEST(DrawItem, HotLetterKeepsHotKeyColorOnTheItemBackground) {
    platform::FakeConsole con;
    auto& scr = con.Screen();
    scr.ViewAll();
    const auto colors = MenuColors();
    ui::DrawItem(con, colors, " Open File ", 3, 5, "O", 3, 6);
    ui::DrawItemSelected(con, colors, " Exit ", 4, 5, "x", 4, 7);
    EXPECT_EQ(RowText(scr, 0, 3, 5, 15), " Open File ");
    EXPECT_EQ(RowAttrs(scr, 0, 3, 5, 15), "1F1E" + Attrs(9, "1F"));  // 15 on 1, hot 14 on 1
    EXPECT_EQ(RowText(scr, 0, 4, 5, 10), " Exit ");
    EXPECT_EQ(RowAttrs(scr, 0, 4, 5, 10), "60606E606060");  // 0 on 6, hot 14 on 6
    // The hot letter's colours stay in force after the call, so a caller that prints next must set
    // its own.
    EXPECT_EQ(scr.Fore(), 14);
    EXPECT_EQ(scr.Back(), 6);
}

// 15 - MenuFore on 7 - MenuBack; a blinking MenuFore selects without blinking.
TEST(SelectedColors, InvertMenuColors) {
    struct Case {
        std::int16_t fore, back;
        int selFore, selBack;
    };
    // For 30 on 3 the blink part, 16, is dropped first: 30 - 16 = 14, then 15 - 14 = 1 and 7 - 3 =
    // 4. Likewise 16 counts as 0 and gives 15.
    const Case cases[] = {{15, 1, 0, 6}, {0, 7, 15, 0}, {7, 0, 8, 7}, {16, 2, 15, 5}, {30, 3, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fore << " on " << c.back);
        ui::Colors colors;
        colors.MenuFore = c.fore;
        colors.MenuBack = c.back;
        EXPECT_EQ(ui::SelectedFore(colors), c.selFore);
        EXPECT_EQ(ui::SelectedBack(colors), c.selBack);
    }
}

TEST(PadString, PadsOnTheGivenSide) {
    // Side 0 pads in front and side 1 behind; here 5 - 3 = 2 blanks go in front.
    EXPECT_EQ(ui::PadString(5, "5.0", " ", 0), "  5.0");
    EXPECT_EQ(ui::PadString(4, "F", "0", 0), "000F");
    EXPECT_EQ(ui::PadString(4, "ab", "-", 1), "ab--");
    EXPECT_EQ(ui::PadString(3, "abc", " ", 0), "abc");
    // Cases that could never reach the length come back unchanged.
    EXPECT_EQ(ui::PadString(2, "abcd", " ", 0), "abcd");
    EXPECT_EQ(ui::PadString(6, "ab", "", 0), "ab");
    EXPECT_EQ(ui::PadString(6, "ab", " ", 2), "ab");
}

TEST(AltKeyCode, GivesScanCodesOfLetterKeys) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    const int scan[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (size_t i = 0; i < letters.size(); ++i) {
        // The braces make a string of two characters, a NUL and the scan code, which is how an Alt
        // key is reported.
        const std::string code{'\0', static_cast<char>(scan[i])};
        EXPECT_EQ(ui::AltKeyCode(letters.substr(i, 1)), code) << letters[i];
        EXPECT_EQ(ui::AltKeyCode(std::string(1, static_cast<char>(letters[i] - 'a' + 'A'))), code);
    }
    // Only the first character counts, so "File" gives F, scan code 33 or hex 21, while " a" gives
    // nothing. The explicit length 2 is needed because a plain literal would end at its leading
    // NUL.
    EXPECT_EQ(ui::AltKeyCode("File"), std::string("\0\x21", 2));
    EXPECT_EQ(ui::AltKeyCode("x"), std::string("\0\x2d", 2));
    EXPECT_EQ(ui::AltKeyCode("1"), "");
    EXPECT_EQ(ui::AltKeyCode(""), "");
    EXPECT_EQ(ui::AltKeyCode(" a"), "");
}

// Starts with the full screen as window and row 24 full of x, so a progress call that leaves part
// of its row undrawn is noticed.
class ShowProgressTest : public testing::Test {
protected:
    void SetUp() override {
        scr.ViewAll();
        scr.Locate(24, 1);
        scr.Print(std::string(80, 'x'));
    }
    platform::FakeConsole con;
    // Must stay declared after con: members are initialised in declaration order, and this one
    // refers into the console.
    platform::TextScreen& scr = con.Screen();
    ui::Colors colors = MenuColors();
};

// Ten steps: bar ends at whole part of i / 10 * 79 plus 1, text "nn.0 %".
TEST_F(ShowProgressTest, TenStepsFillTheRow) {
    // The returned bar end is fed into the next call; 0 means that nothing has been drawn yet.
    std::int16_t last = 0;
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        last = ui::ShowProgress(con, colors, static_cast<float>(i), 10.0f, last, 24);
        // The factor is 79 because column 1 is always part of the bar: step 1 gives 7 + 1 = 8 and
        // step 10 gives 79 + 1 = 80.
        const int bar = static_cast<int>(std::floor(i * 79.0 / 10.0)) + 1;
        EXPECT_EQ(last, bar);
        const std::string pct = ui::PadString(5, std::to_string(i * 10) + ".0", " ", 0) + " %";
        EXPECT_EQ(RowText(scr, 0, 24), Blanks(36) + pct + Blanks(37));
        // Bar cells in 15 on 1, the rest black; the text's part over the bar in 14 on 1.
        std::string attrs;
        // The text fills columns 37 to 43. At step 5 the bar ends at 40, so columns 37 to 40 are
        // hot on the bar and 41 to 43 are plain on black.
        for (int col = 1; col <= 80; ++col) {
            const bool text = col >= 37 && col <= 43;
            const bool over = col <= bar;
            attrs += text ? (bar > 42 || over ? "1E" : "0F") : (over ? "1F" : "0F");
        }
        EXPECT_EQ(RowAttrs(scr, 0, 24), attrs);
        // The window stays on the progress row after the call, so the caller has to restore the
        // work area itself.
        EXPECT_EQ(scr.ViewTop(), 24);
        EXPECT_EQ(scr.ViewBottom(), 24);
    }
    EXPECT_EQ(last, 80);
    EXPECT_EQ(RowText(scr, 0, 24, 37, 43), "100.0 %");
    EXPECT_EQ(RowAttrs(scr, 0, 24, 37, 43), Attrs(7, "1E"));
    EXPECT_EQ(scr.Fore(), 14);
    EXPECT_EQ(scr.Back(), 1);
    EXPECT_EQ(scr.Col(), 44);
}

TEST_F(ShowProgressTest, FirstStepSplitsTextAtTheBarEnd) {
    // 0.5 of 79 columns: bar end 40, so the first four characters stand over the bar.
    const std::int16_t last = ui::ShowProgress(con, colors, 1.0f, 2.0f, 0, 24);
    EXPECT_EQ(last, 40);
    EXPECT_EQ(RowText(scr, 0, 24, 37, 43), " 50.0 %");
    // Column 36 bar, 37..40 hot over the bar, 41..44 plain.
    EXPECT_EQ(RowAttrs(scr, 0, 24, 36, 44), "1F1E1E1E1E0F0F0F0F");
    // When the bar end splits the text, the plain part comes last and leaves 15 on 0; with the
    // text wholly over the bar, 14 on 1 is left instead.
    EXPECT_EQ(scr.Fore(), 15);
    EXPECT_EQ(scr.Back(), 0);
}

TEST_F(ShowProgressTest, PercentageText) {
    struct Case {
        float done;
        const char* text;
    };
    // Decimals are cut and not rounded, so 99.99 shows 99.9 and 7.25 shows 7.2. A value below one
    // has no leading zero, and anything under 0.1, negative values included, shows "0._".
    const Case cases[] = {
        {5.0f, "  5.0 %"},  {12.345f, " 12.3 %"}, {0.5f, "   .5 %"},  {100.0f, "100.0 %"},
        {0.05f, "  0._ %"}, {0.0f, "  0._ %"},    {0.1f, "   .1 %"},  {99.99f, " 99.9 %"},
        {33.0f, " 33.0 %"}, {7.25f, "  7.2 %"},   {-3.0f, "  0._ %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        (void)ui::ShowProgress(con, colors, c.done, 100.0f, 0, 24);
        EXPECT_EQ(RowText(scr, 0, 24, 37, 43), c.text);
    }
}

// The shown percentage is NumberText's form cut after the first decimal. Checked
// float by float around every tenth up to 1000 and at spread floats beyond.
TEST(ProgressPercentText, IsNumberTextCutAfterTheFirstDecimal) {
    // Builds the expected text the slow way from NumberText: drop the leading blank, keep one
    // decimal, pad to five characters. A number without a point gets ".0", so 5 becomes "  5.0 %".
    const auto expected = [](float p) {
        if (p < 0.1f) return std::string("  0._ %");
        std::string t = runtime::NumberText(p);
        if (!t.empty() && t.front() == ' ') t.erase(0, 1);
        const auto point = t.find('.');
        if (point == std::string::npos) {
            t += ".0";
        } else {
            // Keeps the point and one digit, so "12.345" with its point at index 2 is cut to 4
            // characters. The minimum stops resize from lengthening a shorter text with NULs.
            t.resize(std::min(t.size(), point + 2));
        }
        return ui::PadString(5, t, " ", 0) + " %";
    };
    std::vector<float> ps;
    for (int tenth = 0; tenth <= 10010; ++tenth) {
        float p = static_cast<float>(tenth / 10.0);
        // Steps 40 floats down, so the 80 taken next cover both sides of the tenth. At zero the
        // step down has no effect, and the walk starts at zero itself.
        for (int i = 0; i < 40; ++i) p = std::nextafter(p, 0.0f);
        for (int i = 0; i < 80; ++i, p = std::nextafter(p, 2e6f)) ps.push_back(p);
        ps.push_back(static_cast<float>(tenth / 10.0 + 0.0371));
    }
    // Grows by a constant factor, which spreads the samples evenly over the magnitudes from a
    // millionth to a million.
    for (float p = 1e-6f; p < 1e6f; p *= 1.0007f) ps.push_back(p);
    // ASSERT ends the test at the first mismatch; with several hundred thousand samples, EXPECT
    // could flood the output.
    for (const float p : ps) ASSERT_EQ(ui::ProgressPercentText(p), expected(p)) << "percent " << p;
}

TEST_F(ShowProgressTest, DoneBeyondTotalStopsAtColumn80) {
    std::int16_t last = ui::ShowProgress(con, colors, 1.0f, 2.0f, 0, 24);
    last = ui::ShowProgress(con, colors, 5.0f, 2.0f, last, 24);
    // Only the bar is limited: 2.5 * 79 would put its end at 198, yet it stops at 80, while the
    // text still says 250.0 %.
    EXPECT_EQ(last, 80);
    EXPECT_EQ(RowAttrs(scr, 0, 24, 1, 36), Attrs(36, "1F"));
    EXPECT_EQ(RowAttrs(scr, 0, 24, 44, 80), Attrs(37, "1F"));
    EXPECT_EQ(RowText(scr, 0, 24, 37, 43), "250.0 %");
}

TEST_F(ShowProgressTest, ZeroTotalIsDivisionByZero) {
    try {
        (void)ui::ShowProgress(con, colors, 1.0f, 0.0f, 0, 24);
        FAIL() << "no error raised";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.code, runtime::ErrorCode::DivisionByZero);
    }
}

// What a call can leave behind: the cells of the rows that change (the clock's
// and the bar's), window, cursor, colours; the whole page is compared at the end.
struct Snapshot {
    // The first 80 cells are row 1 and the next 80 are row 24. The defaulted comparison covers all
    // members, so a new field takes part without further code.
    std::array<platform::Cell, 2 * platform::kCols> cells;
    int top, bottom, row, col, fore, back;
    std::int16_t last;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Snap(const platform::TextScreen& scr, std::int16_t last) {
    // The values are assigned by position and must follow the order in which the members are
    // declared.
    Snapshot s{{}, scr.ViewTop(), scr.ViewBottom(), scr.Row(), scr.Col(), scr.Fore(), scr.Back(), last};
    for (int c = 1; c <= platform::kCols; ++c) {
        s.cells[static_cast<size_t>(c - 1)] = scr.CellAt(0, 1, c);
        s.cells[static_cast<size_t>(platform::kCols + c - 1)] = scr.CellAt(0, 24, c);
    }
    return s;
}

// Runs the same calls twice, once with the saved drawing state and once drawing
// every call in full, and compares the screens after every call. In between:
// clock redraws on row 1, a write on the progress row, and a change of window
// and colours without any drawing.
struct ProgressRun {
    std::vector<Snapshot> snaps;
    platform::Page page;
    std::uint64_t redraws = 0;
    int ticks = 0;
};

ProgressRun RunProgress(bool alwaysDraw, const std::vector<float>& dones, float total) {
    platform::FakeConsole con;
    auto& scr = con.Screen();
    scr.ViewAll();
    int ticks = 0;
    // Stands in for the clock and leaves window, cursor and colours as it found them, because it
    // can run between progress calls. The tick count is part of the text, so a missed or extra
    // tick changes the cells. The window is restored before the cursor, whose old row may lie
    // outside row 1.
    con.Timer().SetHandler([&] {
        const int r = scr.Row(), c = scr.Col(), f = scr.Fore(), b = scr.Back(), top = scr.ViewTop(),
                  bottom = scr.ViewBottom();
        scr.View(1, 1);
        scr.Color(14, 1);
        scr.Locate(1, 72);
        scr.Print(std::to_string(10000000 + ++ticks).substr(0, 8));
        scr.View(top, bottom);
        scr.Locate(r, c);
        scr.Color(f, b);
    });
    con.Timer().Start();
    const ui::Colors colors = MenuColors();
    ProgressRun run;
    const auto before = ui::ProgressRedraws(con);
    std::int16_t last = 0;
    for (size_t i = 0; i < dones.size(); ++i) {
        // Dropping the saved state before the call forces a full drawing, which makes this run the
        // reference.
        if (alwaysDraw) ui::ForgetProgress(con);
        // Advances the clock at calls 2500, 7500 and so on; a list of 2500 calls or fewer never
        // gets a tick.
        if (i % 5000 == 2500) con.AdvanceClock(1.0);
        // Damages a cell of the progress row in both runs, so the saved state must not lead to a
        // result that differs from full drawing.
        if (i == dones.size() / 3) {
            scr.Locate(24, 20);
            scr.Print("*");
        }
        if (i == dones.size() / 2) {
            scr.View(2, 23);
            scr.Color(7, 0);
        }
        last = ui::ShowProgress(con, colors, dones[i], total, last, 24);
        run.snaps.push_back(Snap(scr, last));
    }
    run.redraws = ui::ProgressRedraws(con) - before;
    run.page = scr.PageCells(0);
    run.ticks = ticks;
    return run;
}

void ExpectSameScreens(const std::vector<float>& dones, float total) {
    const ProgressRun fast = RunProgress(false, dones, total);
    const ProgressRun full = RunProgress(true, dones, total);
    ASSERT_EQ(fast.snaps.size(), full.snaps.size());
    for (size_t i = 0; i < fast.snaps.size(); ++i) {
        // Stops at the first difference, since later screens build on this one and would mostly
        // repeat the failure.
        if (!(fast.snaps[i] == full.snaps[i])) {
            ADD_FAILURE() << "screens differ after call " << i << " (done " << dones[i] << ")";
            return;
        }
    }
    EXPECT_TRUE(fast.page == full.page);
    EXPECT_GT(fast.ticks, 0);
    // These two counts guard the comparison itself: the reference must have drawn in full on every
    // call, and the other run on fewer than half, or equal screens would prove little.
    EXPECT_EQ(full.redraws, dones.size());
    EXPECT_LT(fast.redraws, dones.size() / 2) << "the saved state was hardly ever used";
}

TEST(ShowProgressFastPath, SameScreensAsFullDrawingStepByStep) {
    // 3001 steps: the text changes every third step, tenth boundaries fall between steps.
    std::vector<float> dones;
    // Makes 30001 calls with done from 0.1 to 3000.1. One step is about 0.0033 percent, so roughly
    // 30 calls in a row share a text, and the clock is advanced six times on the way.
    for (int i = 1; i <= 30001; ++i) dones.push_back(static_cast<float>(i) / 10.0f);
    ExpectSameScreens(dones, 3000.1f);
}

TEST(ShowProgressFastPath, SameScreensAtTenthBoundariesOfLargeTotals) {
    // As in the sort of 32767 values: done and total beyond 2^24, walked float by
    // float across each tenth and bar boundary, and some steps back.
    const float total = 536821761.0f;
    std::vector<float> dones;
    // k counts tenths of a percent. Near the total, neighbouring floats are 32 apart, so the walk
    // starts 12 floats below the boundary and crosses it in the smallest possible steps.
    for (int k : {1, 2, 7, 123, 500, 999, 1000}) {
        float d = static_cast<float>(double{total} * k / 1000.0);
        for (int i = 0; i < 12; ++i) d = std::nextafter(d, 0.0f);
        for (int i = 0; i < 24; ++i) {
            dones.push_back(d);
            // The same value again checks a call in which nothing changes.
            dones.push_back(d);
            d = std::nextafter(d, 2 * total);
        }
        dones.push_back(static_cast<float>(double{total} * k / 1000.0) * 0.999f);
    }
    // At total * b / 79 the bar end moves from b to b + 1. The last round, b = 79, also walks past
    // the total itself.
    for (int b = 1; b <= 79; b += 13) {
        float d = static_cast<float>(double{total} * b / 79.0);
        for (int i = 0; i < 6; ++i) d = std::nextafter(d, 0.0f);
        for (int i = 0; i < 12; ++i) {
            dones.push_back(d);
            d = std::nextafter(d, 2 * total);
        }
    }
    // Compares directly instead of calling ExpectSameScreens: the list has only 427 calls, too few
    // for a clock tick, which that helper demands.
    const ProgressRun fast = RunProgress(false, dones, total);
    const ProgressRun full = RunProgress(true, dones, total);
    ASSERT_EQ(fast.snaps.size(), full.snaps.size());
    for (size_t i = 0; i < fast.snaps.size(); ++i)
        ASSERT_TRUE(fast.snaps[i] == full.snaps[i]) << "call " << i << " done " << dones[i];
    EXPECT_TRUE(fast.page == full.page);
}

}  // namespace
