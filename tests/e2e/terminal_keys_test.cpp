// The program in tmux fed the raw bytes that terminals send for Alt and its
// stand-ins; stopped with Ctrl+Z and continued; refused without a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/program_session.h"
#include "support/tmux_session.h"

namespace {

using testing_support::ShellQuote;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TerminalKeys : public testing_support::ProgramSession {
protected:
    void Start(const std::string& env) {
        tmux_->Line("clear; stty -g > before; " + env + " " + ShellQuote(QUORV_BINARY) +
                    " GUADALUP.DAT; echo ended-$?");
        ASSERT_TRUE(tmux_->WaitFor("<File Name=GUADALUP.DAT>")) << tmux_->Capture();
    }
    // Sends the keys, expects the pull-down that shows `item`, and closes it.
    void Opens(const std::string& keys, const std::string& item) {
        SCOPED_TRACE(keys);
        tmux_->Keys(keys);
        EXPECT_TRUE(tmux_->WaitFor(item)) << tmux_->Capture();
        tmux_->Keys("Escape");
        EXPECT_TRUE(testing_support::WaitUntil([&] {
            return tmux_->Capture().find(item) == std::string::npos;
        })) << tmux_->Capture();
    }
    // `done`: what shows once the program ended; `altY`: how Alt+Y is sent
    // (by default as xterm sends it in a UTF-8 locale).
    void Quit(const std::string& done = "ended-0", const std::string& altY = "-H c3 b9") {
        tmux_->Keys("M-F4");
        ASSERT_TRUE(tmux_->WaitFor("Do you readly want to exit ...")) << tmux_->Capture();
        tmux_->Keys(altY);
        ASSERT_TRUE(tmux_->WaitFor(done)) << tmux_->Capture();
    }
};

TEST_F(TerminalKeys, AltInEveryFormAndWithoutAlt) {
    Start("");
    Opens("-H c3 b3", "Class Table");                             // Alt+S, the meta bit in UTF-8
    Opens("-H 1b 5b 31 31 35 3b 33 75", "Class Table");           // CSI 115;3u
    Opens("-H 1b 5b 32 37 3b 33 3b 31 31 35 7e", "Class Table");  // modifyOtherKeys
    Opens("F10", "Open Data File");                               // the first enabled menu
    // Esc, and a letter well after the decoder's wait but within the second.
    tmux_->Keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Opens("s", "Class Table");
    Quit();
}

// Ctrl+Z gives the terminal back as it was; fg takes it again and draws the screen anew.
TEST_F(TerminalKeys, CtrlZAndFg) {
    Start("");
    tmux_->Keys("C-z");
    tmux_->Line("clear; stty -g > stopped; echo stopped-here");
    ASSERT_TRUE(tmux_->WaitFor("stopped-here")) << tmux_->Capture();
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !ReadFile(dir_.Path() / "stopped").empty(); }));
    EXPECT_EQ(ReadFile(dir_.Path() / "stopped"), ReadFile(dir_.Path() / "before"));
    tmux_->Line("fg");
    ASSERT_TRUE(tmux_->WaitFor("<File Name=GUADALUP.DAT>")) << tmux_->Capture();
    EXPECT_NE(tmux_->Row(1).find("File  Info  Statistics"), std::string::npos) << tmux_->Capture();
    EXPECT_EQ(tmux_->Capture().find("stopped-here"), std::string::npos) << tmux_->Capture();
    // Raw again: a key is read at once, without echo.
    Opens("M-s", "Class Table");
    // The shell dropped the rest of the stopped command line.
    Quit("Think you to use this PROGRAM");
}

// Stopped while the clock ticks, the shell's report and prompt come below the
// program's screen, not under the menu bar where the clock was drawn last.
TEST_F(TerminalKeys, CtrlZLeavesTheShellBelowTheScreen) {
    Start("");
    tmux_->Keys("M-s");
    ASSERT_TRUE(tmux_->WaitFor("Class Table")) << tmux_->Capture();
    tmux_->Keys("Enter");
    ASSERT_TRUE(tmux_->WaitFor(" Statistical Analysis of Sample ")) << tmux_->Capture();
    // The clock has ticked: the last thing drawn is on row 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    tmux_->Keys("C-z");
    ASSERT_TRUE(tmux_->WaitFor("Stopped")) << tmux_->Capture();
    int stoppedRow = 0;
    for (int r = 1; r <= 25; ++r)
        if (tmux_->Row(r).find("Stopped") != std::string::npos) stoppedRow = r;
    EXPECT_GE(stoppedRow, 23) << tmux_->Capture();
    tmux_->Line("fg");
    ASSERT_TRUE(tmux_->WaitFor(" Statistical Analysis of Sample ")) << tmux_->Capture();
    tmux_->Keys("Escape");
    ASSERT_TRUE(testing_support::WaitUntil([&] {
        return tmux_->Capture().find(" Statistical Analysis of Sample ") == std::string::npos;
    })) << tmux_->Capture();
    Quit("Think you to use this PROGRAM");
}

// A UTF-8 file name is listed and shown as it is, and can be typed.
TEST_F(TerminalKeys, FileNameOutsideAscii) {
    std::filesystem::copy_file(dir_.Path() / "GUADALUP.DAT", dir_.Path() / "café.DAT");
    tmux_->Line("clear; LC_ALL=C.UTF-8 " + ShellQuote(QUORV_BINARY) + " café.DAT; echo ended-$?");
    ASSERT_TRUE(tmux_->WaitFor("<File Name=café.DAT>")) << tmux_->Capture();
    tmux_->Keys("M-f");
    ASSERT_TRUE(tmux_->WaitFor("Open Data File")) << tmux_->Capture();
    tmux_->Keys("Enter");
    ASSERT_TRUE(tmux_->WaitFor(" File Name : ")) << tmux_->Capture();
    EXPECT_NE(tmux_->Capture().find("café    .DAT"), std::string::npos) << tmux_->Capture();
    tmux_->Line("nové.DAT");
    ASSERT_TRUE(tmux_->WaitFor("Filename 'nové.DAT' does not exist!")) << tmux_->Capture();
    tmux_->Line("café.DAT");
    // Loaded: the dialog closes and the status line shows the name again.
    ASSERT_TRUE(testing_support::WaitUntil([&] {
        return tmux_->Capture().find(" Open File ") == std::string::npos;
    })) << tmux_->Capture();
    EXPECT_NE(tmux_->Row(24).find("<File Name=café.DAT>"), std::string::npos) << tmux_->Capture();
    Quit();
}

// In the C locale the frames come through the terminal's line-drawing set.
TEST_F(TerminalKeys, CLocaleDrawsFramesWithTheLineDrawingSet) {
    Start("LC_ALL=C");
    tmux_->Keys("M-s");
    ASSERT_TRUE(tmux_->WaitFor("Class Table")) << tmux_->Capture();
    // tmux keeps such cells as VT100 characters and shows them with SO / SI
    // around them (the capture has them as the terminal was sent them).
    const std::string coloured = tmux_->Capture(true);
    EXPECT_NE(coloured.find("\x0elqqqqqqqqqqqqqk"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x0emqqqqqqqqqqqqqj"), std::string::npos) << coloured;
    EXPECT_EQ(tmux_->Capture().find("\xe2"), std::string::npos) << "no UTF-8 box characters";
    tmux_->Keys("Escape");
    EXPECT_TRUE(testing_support::WaitUntil(
        [&] { return tmux_->Capture().find("Class Table") == std::string::npos; }));
    Quit("ended-0", "M-y");  // in the C locale Alt comes as an Esc prefix
}

TEST_F(TerminalKeys, RefusedWithoutAUsableTerminal) {
    const std::string quorv = ShellQuote(QUORV_BINARY);
    tmux_->Line("clear; TERM=dumb " + quorv + " GUADALUP.DAT; echo ended-$?");
    ASSERT_TRUE(tmux_->WaitFor("ended-1")) << tmux_->Capture();
    EXPECT_NE(tmux_->Capture().find("quorv: cannot show the screen: the terminal type TERM=dumb"),
              std::string::npos)
        << tmux_->Capture();
    tmux_->Line("clear; setsid -w " + quorv + " GUADALUP.DAT </dev/null >out 2>err; echo no-tty-$?");
    ASSERT_TRUE(tmux_->WaitFor("no-tty-1")) << tmux_->Capture();
    EXPECT_NE(ReadFile(dir_.Path() / "err").find("there is no terminal"), std::string::npos);
    EXPECT_EQ(ReadFile(dir_.Path() / "out"), "");
}

}  // namespace
