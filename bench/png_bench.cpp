// Encoding a chart-like 640 x 480 picture: as a PNG (one compression pass,
// 8-bit palette of 16 colours) and as a kitty picture (the same PNG, base64 in
// chunks), median of many runs. Target: under 2 ms each. And the first chart
// shown on a terminal that never answers the picture probe, which must not
// wait for the answer: target under 5 ms.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/pty_drain.h"
#include "platform/picture_encoders.h"
#include "platform/png_writer.h"
#include "platform/raster.h"
#include "platform/terminal_console.h"

namespace {

// Bars, a grid, two curves and some labels on a coloured background.
platform::Raster ChartLike() {
    platform::Raster r;
    r.FilledBox(0, 0, 639, 479, 1);
    r.FilledBox(60, 40, 600, 420, 0);
    for (int x = 60; x <= 600; x += 54) r.Line(x, 40, x, 420, 8, 0xAAAA);
    for (int y = 40; y <= 420; y += 38) r.Line(60, y, 600, y, 8, 0xAAAA);
    for (int i = 0; i < 12; ++i) {
        const double h = 380 * std::exp(-0.5 * (i - 4.5) * (i - 4.5) / 6.0);
        r.FilledBox(70 + i * 44, 420 - h, 106 + i * 44, 420, 3);
        r.Box(70 + i * 44, 420 - h, 106 + i * 44, 420, 15);
    }
    for (int x = 60; x < 600; ++x) {
        const double t = (x - 60) / 540.0;
        r.Line(x, 420 - 370 * std::exp(-18 * (t - 0.45) * (t - 0.45)), x + 1,
               420 - 370 * std::exp(-18 * (t + 1 / 540.0 - 0.45) * (t + 1 / 540.0 - 0.45)), 14);
        r.Line(x, 420 - 360 * t * t, x + 1, 420 - 360 * (t + 1 / 540.0) * (t + 1 / 540.0), 12, 0xF0F0);
    }
    for (int row = 2; row <= 28; row += 4) {
        r.Locate(row, 1);
        r.Print("1234.5", 15);
    }
    r.Locate(1, 20);
    r.Print("Frequency Chart of GUADALUP.DAT", 14);
    return r;
}

template <class F>
double MedianMs(int runs, F&& f) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main() {
    const platform::Raster raster = ChartLike();
    size_t pngBytes = 0;
    size_t kittyBytes = 0;
    const double png = MedianMs(101, [&] { pngBytes = platform::EncodePng(raster).size(); });
    platform::KittyOptions options;
    options.cols = 80;
    options.rows = 25;
    const double kitty = MedianMs(101, [&] { kittyBytes = platform::EncodeKitty(raster, options).size(); });
    std::printf("PNG of a chart-like picture:   %6.3f ms, %zu bytes (target under 2 ms)\n", png, pngBytes);
    std::printf("kitty picture of the same:     %6.3f ms, %zu bytes (target under 2 ms)\n", kitty,
                kittyBytes);

    // A kitty terminal by its environment that answers nothing.
    ::unsetenv("QUORV_PICTURE");
    ::setenv("TERM", "xterm-kitty", 1);
    bench::PtyDrain pty;
    if (!pty.Ok()) {
        std::printf("first chart: no pseudo terminal available\n");
        return 0;
    }
    double first = 0;
    {
        platform::TerminalConsole con(pty.Slave(), pty.Slave());
        con.Present(true);
        first = MedianMs(1, [&] { con.ShowRaster(raster); });
        con.Finish();
    }
    std::printf("first chart, no probe answer:  %6.3f ms (target under 5 ms)\n", first);
    return 0;
}
