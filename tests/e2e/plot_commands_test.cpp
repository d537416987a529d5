// The confidence limits and the probability plot of the shipped menu, in a
// real pseudo-terminal after the automatic analysis.
#include <gtest/gtest.h>

#include <string>

#include "support/program_session.h"
#include "support/tmux_session.h"

namespace {

using testing_support::ShellQuote;

class PlotCommands : public testing_support::ProgramSession {};

// Each key is sent only after the screen shows that the step before it has finished, since a key
// sent early could go to the wrong prompt or menu.
TEST_F(PlotCommands, ConfidenceLimitsThenProbabilityPlot) {
    // The picture is requested as block characters so that the text capture can find it. The typed
    // line holds "ended-$?", so a later match on "ended-0" can only come from the echo after the
    // program exits.
    tmux_->Line("clear; env -u KITTY_WINDOW_ID QUORV_PICTURE=blocks " + ShellQuote(QUORV_BINARY) +
                " GUADALUP.DAT /A; echo ended-$?");
    ASSERT_TRUE(tmux_->WaitFor("Please press anykey to continue ......")) << tmux_->Capture();
    tmux_->Keys("x");
    // The prompt must be gone before Alt+A is sent, or the pause could take that key.
    ASSERT_TRUE(testing_support::WaitUntil([&] {
        return tmux_->Capture().find("Please press anykey") == std::string::npos;
    })) << tmux_->Capture();

    tmux_->Keys("M-a");
    ASSERT_TRUE(tmux_->WaitFor("Conf. Limits")) << tmux_->Capture();
    tmux_->Keys("M-c");
    ASSERT_TRUE(tmux_->WaitFor(" Confidence Level    : ")) << tmux_->Capture();
    tmux_->Keys("Enter");
    ASSERT_TRUE(tmux_->WaitFor("Page 1 of 2")) << tmux_->Capture();
    EXPECT_TRUE(tmux_->WaitFor("Confidence level = .9")) << tmux_->Capture();
    EXPECT_TRUE(tmux_->WaitFor("   2 Years")) << tmux_->Capture();
    tmux_->Keys("PageDown");
    ASSERT_TRUE(tmux_->WaitFor("Page 2 of 2")) << tmux_->Capture();
    EXPECT_TRUE(tmux_->WaitFor(" 100 Years")) << tmux_->Capture();
    tmux_->Keys("Enter");
    ASSERT_TRUE(testing_support::WaitUntil([&] {
        return tmux_->Capture().find("Page 2 of 2") == std::string::npos;
    })) << tmux_->Capture();

    // Inside the open menu above, Alt+C chose the confidence limits; with no menu open it brings
    // up the one listing Probability Plot.
    tmux_->Keys("M-c");
    ASSERT_TRUE(tmux_->WaitFor("Probability Plot")) << tmux_->Capture();
    tmux_->Keys("M-p");
    ASSERT_TRUE(tmux_->WaitFor(" Graphic Color Set ")) << tmux_->Capture();
    tmux_->Keys("Enter");
    // UTF-8 bytes of the upper and lower half blocks, U+2580 and U+2584; either one counts as a
    // picture.
    const auto blocks = [&] {
        const std::string s = tmux_->Capture();
        return s.find("\xe2\x96\x80") != std::string::npos || s.find("\xe2\x96\x84") != std::string::npos;
    };
    ASSERT_TRUE(testing_support::WaitUntil(blocks)) << tmux_->Capture();
    tmux_->Keys("x");
    // Both half blocks must vanish before the status line is checked.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !blocks(); })) << tmux_->Capture();
    ASSERT_TRUE(tmux_->WaitFor("<File Name=GUADALUP.DAT>")) << tmux_->Capture();

    tmux_->Keys("M-F4");
    ASSERT_TRUE(tmux_->WaitFor("Do you readly want to exit ...")) << tmux_->Capture();
    tmux_->Keys("M-y");
    EXPECT_TRUE(tmux_->WaitFor("ended-0")) << tmux_->Capture();
}

}  // namespace
