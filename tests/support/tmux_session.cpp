#include "support/tmux_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

std::string RunOutput(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

int counter = 0;

}  // namespace

bool TmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

TmuxSession::TmuxSession(const TempDir& dir, int cols, int rows)
    // The 16 ANSI colours unless a test asks for more: tmux offers 256.
    : base_("LANG=C.UTF-8 QUORV_COLOR=16 tmux -u -L quorv-e2e-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter++) + " -f " +
            ShellQuote(dir.Write(".tmux.conf", "set -g status off\nset -g remain-on-exit on\n"))) {
    started_ = std::system((base_ + " new-session -d -x " + std::to_string(cols) + " -y " +
                            std::to_string(rows) + " -s t -c " + ShellQuote(dir.Path().string()) + " sh")
                               .c_str()) == 0;
}

TmuxSession::~TmuxSession() { Kill(); }

void TmuxSession::Kill() { (void)std::system((base_ + " kill-server 2>/dev/null").c_str()); }

void TmuxSession::Keys(const std::string& args) {
    (void)std::system((base_ + " send-keys -t t " + args).c_str());
}

void TmuxSession::Line(const std::string& text) {
    Keys("-l " + ShellQuote(text));
    Keys("Enter");
}

std::string TmuxSession::Capture(bool colours) {
    return RunOutput(base_ + " capture-pane -t t -p" + (colours ? " -e" : ""));
}

std::string TmuxSession::Row(int row) {
    std::istringstream in(Capture());
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
        if (r == row) return line;
    }
    return {};
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds limit) {
    return WaitUntil([&] { return Capture().find(text) != std::string::npos; }, limit);
}

void TmuxSession::Resize(int cols, int rows) {
    (void)std::system(
        (base_ + " resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows)).c_str());
}

std::string TmuxSession::Display(const std::string& format) {
    std::string out = RunOutput(base_ + " display-message -p -t t " + ShellQuote(format));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace testing_support
