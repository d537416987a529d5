// ShowProgress called once per step of a long loop, as the loader and the
// sort do: average time per call on the screen model alone and, when a pseudo
// terminal can be opened, on the real terminal console writing to it.
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/pty_drain.h"
#include "platform/fake_console.h"
#include "platform/terminal_console.h"
#include "ui/primitives.h"

namespace {

ui::Colors BenchColors() {
    ui::Colors c;
    c.MenuFore = 15;
    c.MenuBack = 1;
    c.HotKeyColor = 14;
    return c;
}

struct Result {
    double nsPerCall;
    std::uint64_t redraws;
};

Result RunSteps(platform::Console& con, std::int64_t steps) {
    const ui::Colors colors = BenchColors();
    const auto total = static_cast<float>(steps);
    ui::ForgetProgress(con);
    const auto redraws = ui::ProgressRedraws(con);
    std::int16_t last = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 1; i <= steps; ++i)
        last = ui::ShowProgress(con, colors, static_cast<float>(i), total, last, 24);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    if (last != 80) std::fprintf(stderr, "unexpected last column %d\n", last);
    return {took.count() / static_cast<double>(steps), ui::ProgressRedraws(con) - redraws};
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t steps = argc > 1 ? std::atoll(argv[1]) : 100'000'000;

    {
        platform::FakeConsole con;
        con.Screen().View(2, 23);
        const Result r = RunSteps(con, steps);
        std::printf("FakeConsole      %11lld steps: %6.2f ns/call, %llu redraws\n",
                    static_cast<long long>(steps), r.nsPerCall, static_cast<unsigned long long>(r.redraws));
    }

    for (const std::int64_t n : {steps / 10, steps}) {
        bench::PtyDrain pty;
        if (!pty.Ok()) {
            std::printf("TerminalConsole: no pseudo terminal available\n");
            break;
        }
        std::uint64_t bytes = 0;
        Result r{};
        {
            platform::TerminalConsole con(pty.Slave(), pty.Slave());
            con.Screen().View(2, 23);
            con.Present(true);
            r = RunSteps(con, n);
            con.Finish();
            bytes = con.BytesWritten();
        }
        std::printf("TerminalConsole  %11lld steps: %6.2f ns/call, %llu redraws, %llu bytes written\n",
                    static_cast<long long>(n), r.nsPerCall, static_cast<unsigned long long>(r.redraws),
                    static_cast<unsigned long long>(bytes));
    }
    return 0;
}
