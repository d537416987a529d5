// Loading 32767 values (the largest count) with the progress bar at every read
// and sort step, on the terminal console writing to a pseudo terminal, against
// the same bubble sort without progress calls, plain and branch-free (the
// rising element held in a register). Target: at most 1.2 times the
// branch-free sort.
#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/pty_drain.h"
#include "data/app_context.h"
#include "data/loader.h"
#include "platform/terminal_console.h"
#include "runtime/error_trap.h"
#include "shell/command_table.h"

namespace {

constexpr int kCount = 32767;

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The loader's sort: a plain bubble sort without early exit.
void BubbleSort(std::vector<float>& s, int n) {
    for (int k = n; k >= 1; --k) {
        for (int j = 1; j <= k - 1; ++j) {
            if (s[static_cast<size_t>(j)] > s[static_cast<size_t>(j + 1)])
                std::swap(s[static_cast<size_t>(j)], s[static_cast<size_t>(j + 1)]);
        }
    }
}

// The yardstick: the same comparisons in the same order with the same result,
// without branches, the element rising through a pass held in a register.
void BranchFreeBubbleSort(std::vector<float>& s, int n) {
    for (int k = n; k >= 1; --k) {
        __m128 rising = _mm_load_ss(&s[1]);
        for (size_t j = 1; j + 1 <= static_cast<size_t>(k); ++j) {
            const __m128 next = _mm_load_ss(&s[j + 1]);
            _mm_store_ss(&s[j], _mm_min_ss(next, rising));
            rising = _mm_max_ss(rising, next);
        }
        _mm_store_ss(&s[static_cast<size_t>(k)], rising);
    }
}

}  // namespace

int main() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("quorv-load-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "BIG.DAT").string();
    std::vector<float> values(kCount + 1);
    {
        std::mt19937 gen(1935);
        std::uniform_int_distribution<int> flow(1000, 180000);
        std::ofstream out(path, std::ios::binary);
        out << "[Config]\r\nDataConfig=Sample\r\nDataNumber=" << kCount << "\r\n\r\n[Data]\r\n";
        for (int i = 1; i <= kCount; ++i) {
            values[static_cast<size_t>(i)] = static_cast<float>(flow(gen));
            out << values[static_cast<size_t>(i)] << (i % 10 == 0 ? "\r\n" : " ");
        }
    }

    bench::PtyDrain pty;
    if (!pty.Ok()) {
        std::printf("no pseudo terminal available\n");
        return 1;
    }
    // The load and the branch-free sort take turns; the best of five runs of
    // each is compared, so that a busy machine disturbs the ratio less.
    constexpr int kRuns = 5;
    double load = 1e9;
    double yardstick = 1e9;
    std::uint64_t bytes = 0;
    std::vector<float> branchFree;
    for (int run = 0; run < kRuns; ++run) {
        {
            platform::TerminalConsole con(pty.Slave(), pty.Slave());
            data::AnalysisState state;
            ui::Config cfg;
            cfg.colors.MenuFore = 15;
            cfg.colors.MenuBack = 1;
            cfg.colors.HotKeyColor = 14;
            runtime::RecordingTrap trap;
            data::AppContext ctx{
                .con = con, .state = state, .cfg = cfg, .trap = trap, .commands = &shell::StandardBinding()};
            state.DataFileName = path;
            state.Startup = data::StartupRun::LoadFile;
            load = std::min(load, Seconds([&] { (void)data::LoadDataFile(ctx); }));
            con.Finish();
            if (state.SortedData(0) != kCount || !trap.codes.empty()) std::fprintf(stderr, "load failed\n");
            bytes = con.BytesWritten();
        }
        branchFree = values;
        yardstick = std::min(yardstick, Seconds([&] { BranchFreeBubbleSort(branchFree, kCount); }));
    }
    std::vector<float> plain = values;
    const double sort = Seconds([&] { BubbleSort(plain, kCount); });
    if (branchFree != plain) std::fprintf(stderr, "the branch-free sort differs\n");
    std::printf("best of %d runs\n", kRuns);
    std::printf("load with progress on the terminal: %.3f s, %llu bytes written\n", load,
                static_cast<unsigned long long>(bytes));
    std::printf("branch-free bubble sort:            %.3f s\n", yardstick);
    std::printf("plain bubble sort (one run):        %.3f s\n", sort);
    std::printf("ratio to the branch-free sort: %.3f (target at most 1.2)\n", load / yardstick);
    std::printf("ratio to the plain sort:       %.3f\n", load / sort);
    std::filesystem::remove_all(dir);
    return 0;
}
