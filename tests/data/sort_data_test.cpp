#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/loader.h"
#include "support/test_values.h"
#include "ui/primitives.h"

namespace {

// A console whose clock moves a second at every reading, so that every check a
// step makes serves the timer; each check records how far the sort had come.
class CheckingConsole final : public platform::Console {
public:
    std::string PollKey() override { return {}; }
    void DiscardTypeAhead() override {}
    void WaitInput(int) override {}
    double Now() override {
        if (onCheck) onCheck();
        return now += 1;
    }
    void Present(bool) override { ++presents; }
    void ShowRaster(const platform::Raster&) override {}
    int RunInteractive(const std::string&) override { return -1; }

    double now = 0;
    int presents = 0;
    std::function<void()> onCheck;
};

std::uint64_t Fingerprint(const std::vector<float>& v) {
    std::uint64_t h = 1469598103934665603u;
    for (const float f : v) h = (h ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211u;
    return h;
}

struct SortRun {
    std::vector<float> sorted;
    std::vector<std::uint64_t> atChecks;  // the array at every check of the console
    platform::Page page{};
    int presents = 0;
    int ticks = 0;
};

// Sorts `values` with the timer drawing a clock on row 1 at every check, either
// through SortData or through the plain bubble sort with a progress call at
// every comparison.
SortRun Sort(const std::vector<float>& values, bool throughSortData) {
    CheckingConsole con;
    data::AnalysisState state;
    ui::Config cfg;
    testing_support::ShippedColors(cfg.colors);
    runtime::RecordingTrap trap;
    data::AppContext ctx{con, state, cfg, trap};
    const auto n = static_cast<std::int16_t>(values.size());
    runtime::Array<float> in;
    runtime::Array<float> out;
    in.Redim(n);
    out.Redim(n);
    for (int i = 1; i <= n; ++i) in(i) = values[static_cast<size_t>(i - 1)];
    if (!throughSortData) out = in;

    SortRun run;
    auto& scr = con.Screen();
    con.Timer().SetHandler([&] {
        scr.View(1, 1);
        scr.Color(14, 1);
        scr.Locate(1, 70);
        scr.Print(std::to_string(++run.ticks));
    });
    con.Timer().Start();
    con.onCheck = [&] { run.atChecks.push_back(Fingerprint(out.Elements())); };

    if (throughSortData) {
        data::SortData(ctx, n, in, out);
    } else {
        auto& s = out.Elements();
        const auto total = static_cast<float>(std::int32_t{n} * (n - 1) / 2);
        std::int32_t step = 1;
        std::int16_t progress = 0;
        for (int k = n; k >= 1; --k) {
            for (int j = 1; j <= k - 1; ++j) {
                progress = ui::ShowProgress(con, cfg.colors, static_cast<float>(step), total, progress, 24);
                if (s[static_cast<size_t>(j)] > s[static_cast<size_t>(j + 1)])
                    std::swap(s[static_cast<size_t>(j)], s[static_cast<size_t>(j + 1)]);
                ++step;
            }
        }
        out(0) = static_cast<float>(n);
    }
    run.sorted = out.Elements();
    run.page = scr.PageCells(0);
    run.presents = con.presents;
    EXPECT_TRUE(trap.codes.empty());
    return run;
}

// The sort skips the progress calls that would change nothing, yet ends with the
// same order (equal values, signed zeros included, keep their places), the same
// screen, and serves the console at the very same comparisons.
TEST(SortData, SameOrderScreenAndChecksAsAProgressCallAtEveryStep) {
    std::mt19937 gen(77);
    std::uniform_int_distribution<int> pick(-40, 40);
    for (const int n : {1, 2, 44, 300, 1800}) {
        SCOPED_TRACE(n);
        std::vector<float> values;
        for (int i = 0; i < n; ++i) {
            const int v = pick(gen);
            values.push_back(v == 0 ? (i % 2 ? -0.0f : 0.0f) : static_cast<float>(v) * 0.25f);
        }
        const SortRun fast = Sort(values, true);
        const SortRun plain = Sort(values, false);
        ASSERT_EQ(fast.sorted.size(), plain.sorted.size());
        for (size_t i = 0; i < fast.sorted.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.sorted[i]),
                      std::bit_cast<std::uint32_t>(plain.sorted[i]))
                << "element " << i;
        EXPECT_EQ(fast.atChecks, plain.atChecks);
        EXPECT_EQ(fast.presents, plain.presents);
        EXPECT_EQ(fast.ticks, plain.ticks);
        EXPECT_TRUE(fast.page == plain.page);
        if (n == 1800) {
            EXPECT_GT(fast.ticks, 300);
        }
    }
}

}  // namespace
