// `cmake --install` into a fresh prefix, then the installed program: its usage
// text, and a start from a directory that holds only a data file, so that the
// INI file can only come from the installation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::TmuxSession;

// Output and exit status of a shell command.
std::string Output(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = ::pclose(p);
    return out;
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        int status = 0;
        const std::string log = Output("cmake --install " + ShellQuote(QUORV_BUILD_DIR) + " --prefix " +
                                           ShellQuote(prefix_.Path().string()) + " 2>&1",
                                       status);
        ASSERT_EQ(status, 0) << log;
    }

    [[nodiscard]] std::string Program() const { return (prefix_.Path() / "bin" / "quorv").string(); }

    TempDir prefix_;
};

TEST_F(Installed, PutsProgramIniExamplesAndManPage) {
    const fs::path& p = prefix_.Path();
    EXPECT_TRUE(fs::is_regular_file(p / "bin/quorv"));
    EXPECT_TRUE(fs::is_regular_file(p / "share/quorvane/Quorv.INI"));
    for (const char* f : {"GUADALUP.DAT", "GUADCOL.DAT", "CLASS.DAT"})
        EXPECT_TRUE(fs::is_regular_file(p / "share/quorvane/examples" / f)) << f;
    EXPECT_TRUE(fs::is_regular_file(p / "share/man/man1/quorv.1"));

    int status = 0;
    const std::string usage = Output(ShellQuote(Program()) + " /? 2>&1", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(usage.rfind(" Quorvane 0.53\n", 0), 0u) << usage;
    EXPECT_NE(usage.find(" QUORV [[filename.ext [/A[UTO]]]|[/H[ELP]|/?]]\n"), std::string::npos) << usage;
}

// From a directory without Quorv.INI the installed copy sets up the menu; the
// data file is read from the current directory.
TEST_F(Installed, RunsFromAnyDirectory) {
    if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempDir work;
    fs::copy_file(prefix_.Path() / "share/quorvane/examples/GUADALUP.DAT", work.Path() / "flows.dat");
    TmuxSession tmux(work);
    ASSERT_TRUE(tmux.Started());
    tmux.Line("clear; " + ShellQuote(Program()) + " flows.dat; echo ended-$?");
    ASSERT_TRUE(tmux.WaitFor("<File Name=flows.dat>")) << tmux.Capture();
    EXPECT_NE(tmux.Row(1).find("File  Info  Statistics"), std::string::npos) << tmux.Capture();
    EXPECT_NE(tmux.Row(24).find("<DATA=Sample>   <Total Data= 44 >"), std::string::npos) << tmux.Capture();
    tmux.Keys("M-F4");
    ASSERT_TRUE(tmux.WaitFor("Do you readly want to exit ...")) << tmux.Capture();
    tmux.Keys("M-y");
    ASSERT_TRUE(tmux.WaitFor("ended-0")) << tmux.Capture();
    // Nothing was written beside the data file.
    EXPECT_EQ(std::distance(fs::directory_iterator(work.Path()), fs::directory_iterator()),
              2)  // + .tmux.conf
        << "files in the work directory";
}

}  // namespace
