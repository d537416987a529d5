// Printing in a real terminal with a spooler client that answers late.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/program_session.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ShellQuote;

class PrintInTerminal : public testing_support::ProgramSession {};

// Whether a process named `name` (a zombie too) has a parent whose
// environment holds `mark`.
bool ChildNamed(const std::string& name, const std::string& mark) {
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto close = line.rfind(')');
        if (close == std::string::npos || line.find("(" + name + ")") == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        std::string ppid;
        rest >> state >> ppid;
        std::ifstream environ("/proc/" + ppid + "/environ", std::ios::binary);
        std::stringstream env;
        env << environ.rdbuf();
        if (env.str().find(mark) != std::string::npos) return true;
    }
    return false;
}

// Print Log with an lp that takes three seconds: the program says the answer
// will follow and takes keys again; the answer then comes up by itself, the
// client is reaped and its temporary file gone.
TEST_F(PrintInTerminal, LateSpoolerAnswerFollows) {
    const fs::path bin = dir_.Path() / "bin";
    const fs::path tmp = dir_.Path() / "tmp";
    fs::create_directories(bin);
    fs::create_directories(tmp);
    std::ofstream(bin / "lp") << "#!/bin/sh\nsleep 3\necho 'request id is late-1 (1 file(s))'\n";
    fs::permissions(bin / "lp", fs::perms(0755));

    tmux_->Line("clear; PATH=" + ShellQuote(bin.string()) + ":$PATH TMPDIR=" + ShellQuote(tmp.string()) +
                " " + ShellQuote(QUORV_BINARY) + " GUADALUP.DAT; echo ended-$?");
    ASSERT_TRUE(testing_support::WaitUntil([&] { return tmux_->Row(25).find(" Quorvane 0.53") == 0; }))
        << tmux_->Capture();
    tmux_->Keys("M-f");
    ASSERT_TRUE(tmux_->WaitFor("Print Log")) << tmux_->Capture();
    tmux_->Keys("M-p");
    ASSERT_TRUE(tmux_->WaitFor("its answer will follow")) << tmux_->Capture();
    EXPECT_FALSE(fs::is_empty(tmp));
    EXPECT_TRUE(ChildNamed("lp", "TMPDIR=" + tmp.string()));
    tmux_->Keys("x");
    ASSERT_TRUE(tmux_->WaitFor("<Alt+Hot Key>")) << tmux_->Capture();
    ASSERT_TRUE(tmux_->WaitFor("Sent to the default printer: request id is late-1")) << tmux_->Capture();
    EXPECT_NE(tmux_->Capture().find(" Print Report "), std::string::npos);
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_FALSE(ChildNamed("lp", "TMPDIR=" + tmp.string()));
    tmux_->Keys("x");
    ASSERT_TRUE(tmux_->WaitFor("<Alt+Hot Key>")) << tmux_->Capture();

    tmux_->Keys("M-F4");
    ASSERT_TRUE(tmux_->WaitFor("Do you readly want to exit ..."));
    tmux_->Keys("M-y");
    ASSERT_TRUE(tmux_->WaitFor("ended-0")) << tmux_->Capture();
}

}  // namespace
