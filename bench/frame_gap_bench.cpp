// The program in a pseudo-terminal running the whole automatic analysis of a
// large file (32,767 values by default): the longest time between two
// consecutive writes to the terminal while it computes (key waits, which it
// spends asleep, answered with Enter and left out), from the first frame to
// the final hint, and how many frames came. Target: no gap over 50 ms (the screen never
// freezes), and at most about 60 frames a second.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFinalHint = "Please press anykey to continue ......";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string WriteDataFile(const fs::path& dir, int count) {
    std::mt19937 gen(1935u + static_cast<unsigned>(count));
    std::lognormal_distribution<double> flood(9.8, 0.85);
    std::string text =
        "[Config]\r\nDataConfig=Sample\r\nDataNumber=" + std::to_string(count) + "\r\n\r\n[Data]\r\n";
    for (int i = 1; i <= count; ++i) {
        text += std::to_string(static_cast<long>(std::lround(flood(gen))));
        text += i % 10 == 0 ? "\r\n" : " ";
    }
    text += "\r\n";
    const fs::path path = dir / ("gap" + std::to_string(count) + ".dat");
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Whether the process is running rather than asleep, from /proc.
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'R';
}

struct Run {
    bool finished = false;
    double totalMs = 0;
    double longestGapMs = 0;
    double gapAtMs = 0;  // when the longest gap ended, from the first write
    int writes = 0;
    int keys = 0;  // Enter sent to key waits
};

// Reads are taken as writes of the program: a reader that waits in poll gets
// each frame as it is written (a frame may come in more than one read, which
// only makes the gaps shorter).
Run RunOnce(const fs::path& dir, const std::string& file) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    Run run;
    if (pid < 0) return run;
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) _exit(127);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::setenv("QUORV_PICTURE", "blocks", 1);
        ::execl(QUORV_BINARY, "quorv", fs::path(file).filename().c_str(), "/A", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string out;
    Clock::time_point first{};
    Clock::time_point last{};
    Clock::time_point sleepingSince{};
    bool sleeping = false;
    bool sleptInGap = false;
    const auto limit = Clock::now() + std::chrono::seconds(std::getenv("QUORV_GAP_DUMP") ? 8 : 60);
    while (Clock::now() < limit) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0) {
            // The program asleep for a while waits for a key (a trapped error,
            // a full page): the wait is no gap, and Enter goes on.
            if (!Running(pid)) {
                const auto now = Clock::now();
                if (!sleeping) sleepingSince = now;
                sleeping = true;
                sleptInGap = true;
                if (Ms(now - sleepingSince) > 150) {
                    if (::write(master, "\r", 1) != 1) break;
                    ++run.keys;
                    sleeping = false;
                    // The program runs again from the key on.
                    sleptInGap = false;
                    last = Clock::now();
                }
            } else {
                sleeping = false;
            }
            continue;
        }
        char buf[65536];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        const auto now = Clock::now();
        if (run.writes == 0) {
            first = now;
        } else if (!sleptInGap && Ms(now - last) > run.longestGapMs) {
            run.longestGapMs = Ms(now - last);
            run.gapAtMs = Ms(now - first);
        }
        sleptInGap = false;
        last = now;
        ++run.writes;
        out.append(buf, static_cast<size_t>(n));
        if (out.find(kFinalHint) != std::string::npos) {
            run.finished = true;
            run.totalMs = Ms(now - first);
            break;
        }
    }
    if (std::getenv("QUORV_GAP_DUMP") != nullptr)
        std::ofstream(std::getenv("QUORV_GAP_DUMP"), std::ios::binary) << out;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        char buf[8192];
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::read(master, buf, sizeof buf) <= 0) continue;
    }
    ::close(master);
    return run;
}

}  // namespace

// Argument: the number of values (default 32767).
int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 32767;
    const fs::path dir = fs::temp_directory_path() / ("quorv-gap-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(QUORV_SOURCE_DIR) / "Quorv.INI", dir / "Quorv.INI",
                  fs::copy_options::overwrite_existing);
    const std::string file = WriteDataFile(dir, count);
    std::printf("whole automatic analysis of %d values in a pseudo-terminal\n", count);
    for (int r = 0; r < 3; ++r) {
        const Run run = RunOnce(dir, file);
        if (!run.finished) {
            std::printf("  run %d: the final hint did not appear\n", r + 1);
            continue;
        }
        const double perSecond = run.writes / std::max(run.totalMs / 1000, 1e-9);
        std::printf(
            "  run %d: %.0f ms, %d writes (%.0f a second), longest gap %.1f ms ending at %.0f ms (target at "
            "most "
            "50 ms): %s\n",
            r + 1, run.totalMs, run.writes, perSecond, run.longestGapMs, run.gapAtMs,
            run.longestGapMs <= 50 ? "met" : "NOT MET");
    }
    fs::remove_all(dir);
    return 0;
}
