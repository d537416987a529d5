// The loader's bubble sort of 32767 values with ShowProgress at every
// comparison, against the same sort without it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/fake_console.h"
#include "ui/primitives.h"

namespace {

constexpr int kCount = 32767;

std::vector<float> Values() {
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<float> dist(0.0f, 5000.0f);
    std::vector<float> v(kCount + 1);  // elements 1..n, as the data set keeps them
    for (int i = 1; i <= kCount; ++i) v[static_cast<size_t>(i)] = dist(gen);
    return v;
}

// Bubble sort without early exit, as the loader sorts.
template <class OnStep>
std::int64_t BubbleSort(std::vector<float>& s, int n, OnStep onStep) {
    std::int64_t step = 1;
    for (int k = n; k >= 1; --k) {
        for (int j = 1; j <= k - 1; ++j) {
            onStep(step);
            auto& a = s[static_cast<size_t>(j)];
            auto& b = s[static_cast<size_t>(j + 1)];
            if (a > b) std::swap(a, b);
            ++step;
        }
    }
    return step - 1;
}

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Sorted(const std::vector<float>& s) {
    for (size_t i = 2; i < s.size(); ++i)
        if (s[i - 1] > s[i]) return false;
    return true;
}

}  // namespace

int main() {
    const std::vector<float> values = Values();
    const std::int32_t pairs = std::int32_t{kCount} * (kCount - 1) / 2;
    const auto total = static_cast<float>(pairs);

    std::vector<float> plain = values;
    std::int64_t plainSteps = 0;
    const double plainTime = Seconds([&] { plainSteps = BubbleSort(plain, kCount, [](std::int64_t) {}); });

    platform::FakeConsole con;
    con.Screen().View(2, 23);
    const ui::Colors colors{15, 1, 14, 8, {}, {}};
    std::vector<float> shown = values;
    std::int16_t last = 0;
    std::int64_t shownSteps = 0;
    ui::ForgetProgress(con);
    const auto redraws = ui::ProgressRedraws(con);
    const double shownTime = Seconds([&] {
        shownSteps = BubbleSort(shown, kCount, [&](std::int64_t step) {
            last = ui::ShowProgress(con, colors, static_cast<float>(step), total, last, 24);
        });
    });

    if (!Sorted(plain) || plain != shown || plainSteps != shownSteps || last != 80) {
        std::fprintf(stderr, "sort results differ\n");
        return 1;
    }
    std::printf("bubble sort of %d values, %lld comparisons\n", kCount, static_cast<long long>(plainSteps));
    std::printf("  without progress: %7.3f s\n", plainTime);
    std::printf("  with progress:    %7.3f s (%llu redraws)\n", shownTime,
                static_cast<unsigned long long>(ui::ProgressRedraws(con) - redraws));
    std::printf("  ratio:            %7.3f\n", shownTime / plainTime);
    return 0;
}
