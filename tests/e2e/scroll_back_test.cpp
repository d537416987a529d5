// Scrolling back through the session log in a real terminal.
#include <gtest/gtest.h>

#include <string>

#include "support/program_session.h"
#include "support/tmux_session.h"

namespace {

using testing_support::ShellQuote;

class ScrollBackInTerminal : public testing_support::ProgramSession {};

// After a /A run, PgUp and Home show earlier parts of the log with the hint
// on the way back; Esc gives the screen back as it was.
TEST_F(ScrollBackInTerminal, PageUpHomeAndEscape) {
    tmux_->Line("clear; " + ShellQuote(QUORV_BINARY) + " GUADALUP.DAT /A; echo ended-$?");
    ASSERT_TRUE(tmux_->WaitFor("Please press anykey to continue")) << tmux_->Capture();
    tmux_->Keys("x");
    // The main loop's first hint, the title line.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return tmux_->Row(25).find(" Quorvane 0.53") == 0; }))
        << tmux_->Capture();
    std::string live;
    for (int r = 2; r <= 24; ++r) live += tmux_->Row(r) + "\n";

    tmux_->Keys("PPage");
    ASSERT_TRUE(tmux_->WaitFor("<End/Esc=Return>")) << tmux_->Capture();
    tmux_->Keys("Home");
    ASSERT_TRUE(tmux_->WaitFor("Lines 1-22 of")) << tmux_->Capture();
    EXPECT_NE(tmux_->Row(2).find("Data file "), std::string::npos) << tmux_->Capture();
    EXPECT_NE(tmux_->Row(2).find("GUADALUP.DAT, 44 values"), std::string::npos) << tmux_->Capture();
    // The clock keeps running on the menu bar.
    const std::string clock = tmux_->Row(1).substr(70);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return tmux_->Row(1).substr(70) != clock; }))
        << tmux_->Row(1);

    tmux_->Keys("Escape");
    ASSERT_TRUE(tmux_->WaitFor("<Alt+Hot Key>")) << tmux_->Capture();
    EXPECT_EQ(tmux_->Capture().find("<End/Esc=Return>"), std::string::npos);
    std::string back;
    for (int r = 2; r <= 24; ++r) back += tmux_->Row(r) + "\n";
    // The work area and the status line as they were (the hint is the main loop's).
    EXPECT_EQ(back, live);

    tmux_->Keys("M-F4");
    ASSERT_TRUE(tmux_->WaitFor("Do you readly want to exit ..."));
    tmux_->Keys("M-y");
    ASSERT_TRUE(tmux_->WaitFor("ended-0")) << tmux_->Capture();
}

}  // namespace
