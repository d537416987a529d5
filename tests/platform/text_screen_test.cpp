#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "runtime/cp437.h"
#include "runtime/error_trap.h"
#include "support/screen_text.h"
#include "support/test_values.h"

using platform::TextScreen;
using runtime::ErrorCode;
using runtime::RuntimeError;
using testing_support::CodeOf;
using testing_support::RowAttrs;
using testing_support::RowText;

// Output stays inside the window; the rows around it are untouched.
TEST(TextScreen, ScrollsOnlyInsideWindow) {
    TextScreen s;
    s.ViewAll();
    s.Locate(1, 1);
    s.Print("menu");
    s.Locate(24, 1);
    s.Print("status");
    s.Color(7, 0);
    s.View(2, 23);
    for (int i = 1; i <= 23; ++i) s.PrintLine("line" + std::to_string(i));
    EXPECT_EQ(RowText(s, 0, 1, 1, 4), "menu");
    // A line end in the window's last row scrolls at once: 23 lines in 22 rows
    // leave lines 3..23 and an empty last row.
    EXPECT_EQ(RowText(s, 0, 2, 1, 5), "line3");
    EXPECT_EQ(RowText(s, 0, 22, 1, 6), "line23");
    EXPECT_EQ(RowText(s, 0, 23, 1, 6), "      ");
    EXPECT_EQ(RowText(s, 0, 24, 1, 6), "status");
    EXPECT_EQ(s.Row(), 23);
    EXPECT_EQ(s.Col(), 1);
}

// Selecting a window puts the cursor at its first row; Cls clears only it.
TEST(TextScreen, ViewAndCls) {
    TextScreen s;
    s.Color(15, 1);
    s.ViewAll();
    s.Cls();
    s.Color(10, 3);
    s.View(25, 25);
    EXPECT_EQ(s.Row(), 25);
    EXPECT_EQ(s.Col(), 1);
    s.Cls();
    EXPECT_EQ(RowAttrs(s, 0, 25, 1, 2), "3A3A");
    EXPECT_EQ(RowAttrs(s, 0, 24, 1, 1), "1F");
}

// A move outside the window is error 5, except to row 25.
TEST(TextScreen, LocateOutsideWindow) {
    TextScreen s;
    s.View(2, 23);
    EXPECT_EQ(CodeOf([&] { s.Locate(1, 1); }), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(CodeOf([&] { s.Locate(24, 1); }), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(CodeOf([&] { s.Locate(25, 41); }), ErrorCode::None);
    EXPECT_EQ(CodeOf([&] { s.Locate(5, 81); }), ErrorCode::IllegalFunctionCall);
}

// A full row printed without a line end does not scroll; the next character wraps.
TEST(TextScreen, LastColumnWrapsLazily) {
    TextScreen s;
    s.View(24, 24);
    s.Print(std::string(80, 'x'));
    EXPECT_EQ(s.Row(), 24);
    s.View(2, 3);
    s.Locate(2, 79);
    s.Print("abc");
    EXPECT_EQ(RowText(s, 0, 2, 79, 80), "ab");
    EXPECT_EQ(RowText(s, 0, 3, 1, 1), "c");
    s.Locate(3, 80);
    s.Print("z");
    s.NewLine();  // one line end after a full row
    EXPECT_EQ(s.Row(), 3);
    EXPECT_EQ(RowText(s, 0, 2, 1, 1), "c");
}

// Blinking foregrounds set bit 7; code page 437 glyphs survive a round trip.
TEST(TextScreen, AttributesAndGlyphs) {
    TextScreen s;
    s.Color(20, 3);
    s.Print(runtime::Cp437("┌α"));
    EXPECT_EQ(s.AttrAt(1, 1), 0xB4);
    EXPECT_EQ(s.CharAt(1, 1), 0xDA);
    EXPECT_EQ(s.CharAt(1, 2), 0xE0);
    EXPECT_EQ(RowText(s, 0, 1, 1, 2), "┌α");
    EXPECT_EQ(CodeOf([&] { s.Color(32, 0); }), ErrorCode::IllegalFunctionCall);
}

TEST(TextScreen, PagesCopyAndWriteTarget) {
    TextScreen s;
    s.Print("zero");
    s.CopyPage(0, 7);
    s.Locate(1, 1);
    s.Print("ZERO");
    EXPECT_EQ(RowText(s, 7, 1, 1, 4), "zero");
    s.CopyPage(7, 0);
    EXPECT_EQ(RowText(s, 0, 1, 1, 4), "zero");
    s.SetActivePage(1);
    s.Locate(1, 1);
    s.Print("one");
    EXPECT_EQ(RowText(s, 1, 1, 1, 3), "one");
    EXPECT_EQ(RowText(s, 0, 1, 1, 3), "zer");
}
