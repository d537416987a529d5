#include "report/session_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake_console.h"
#include "runtime/cp437.h"
#include "runtime/error_trap.h"
#include "support/screen_text.h"
#include "ui/screen_printer.h"

namespace {

using report::KeptLine;
using report::LineKind;
using report::SessionLog;

std::vector<std::string> Texts(const std::vector<KeptLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(runtime::Utf8(l.text));
    return out;
}

// Log text is kept as the work area shows it: the same calls on the screen
// and on the log give the same lines (breaks after 80 columns, print zones).
TEST(SessionLog, LogLinesAreTheRowsTheScreenShows) {
    platform::FakeConsole con;
    runtime::RecordingTrap trap;
    ui::Colors colors;
    ui::ScreenPrinter screen(con, colors, trap);
    SessionLog log;
    runtime::TeePrinter both(screen, log);
    con.Screen().View(2, 23);
    both.Text(std::string(80, 'a'));
    both.EndLine();
    both.Text(std::string(83, 'b'));
    both.NextZone();
    both.Text("x");
    both.NextZone();
    both.Text(std::string(40, 'c'));
    both.NextZone();
    both.Text("y");
    both.NextZone();
    both.Text(std::string(14, 'd'));
    both.NextZone();
    both.NextZone();
    both.Text("tail");
    const auto kept = Texts(log.Since(0));
    ASSERT_EQ(kept.size(), 4u);
    for (size_t i = 0; i < kept.size(); ++i) {
        std::string row = testing_support::RowText(con.Screen(), 0, 2 + static_cast<int>(i));
        row.erase(row.find_last_not_of(' ') + 1);
        std::string line = kept[i];
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line, row) << "row " << 2 + i;
    }
    EXPECT_EQ(log.Pending(), std::string(14, 'd') + std::string(28, ' ') + "tail");
    EXPECT_EQ(log.Since(3).back(), (KeptLine{LineKind::Log, log.Pending()}));
}

// A window becomes a framed block: the title where the screen centres it,
// texts at their columns, rows below the last written one left out, and a
// row written again keeps its earlier texts above the new one.
TEST(SessionLog, WindowsAreFramedBlocksOfTheirTexts) {
    SessionLog log;
    log.OpenWindow(" T ", 3, 1, 10, 12);
    log.SetInk(runtime::Ink::Dim);
    log.At(5, 3, "ab");
    log.Text("cd");
    log.At(4, 2, "x");
    log.At(6, 2, "first");
    log.ReuseRow(6);
    log.At(6, 4, "2nd");
    log.ReuseRow(7);  // nothing on row 7 yet: no extra line
    log.At(7, 2, "z");
    log.CloseWindow();
    EXPECT_EQ(Texts(log.Since(0)), (std::vector<std::string>{
                                       "┌─── T ────┐",
                                       "│x         │",
                                       "│ abcd     │",
                                       "│first     │",
                                       "│  2nd     │",
                                       "│z         │",
                                       "└──────────┘",
                                   }));
    for (const auto& l : log.Since(0)) EXPECT_EQ(l.kind, LineKind::Window);
}

// The newest lines are kept; the cut is counted and positions stay valid.
TEST(SessionLog, BoundedToTheNewestLines) {
    SessionLog log(3);
    log.MarkFile("/data/A.DAT", 44);
    const auto mark = log.Position();
    for (int i = 1; i <= 5; ++i) log.Line("line " + std::to_string(i));
    EXPECT_EQ(log.Dropped(), 3u);
    EXPECT_EQ(log.Position(), 6u);
    EXPECT_EQ(Texts(log.Since(mark)), (std::vector<std::string>{"line 3", "line 4", "line 5"}));
    EXPECT_EQ(Texts(log.Since(5)), (std::vector<std::string>{"line 5"}));
    EXPECT_EQ(log.FilePath(), "/data/A.DAT");
    EXPECT_EQ(log.FileCount(), 44);

    SessionLog marked;
    marked.MarkFile("/data/A.DAT", 44);
    EXPECT_EQ(marked.Lines().front(), (KeptLine{LineKind::Mark, "Data file /data/A.DAT, 44 values"}));
}

}  // namespace
