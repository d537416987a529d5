#include "platform/colors.h"

namespace platform {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

long Distance(Rgb8 a, int r, int g, int b) {
    const long dr = a.r - r;
    const long dg = a.g - g;
    const long db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

int NearestLevel(int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        const int d = v - kCubeLevels[static_cast<std::size_t>(i)];
        const int bestD = v - kCubeLevels[static_cast<std::size_t>(best)];
        if (d * d < bestD * bestD) best = i;
    }
    return best;
}

}  // namespace

int Nearest256(Rgb8 c) {
    const int ri = NearestLevel(c.r);
    const int gi = NearestLevel(c.g);
    const int bi = NearestLevel(c.b);
    int best = 16 + 36 * ri + 6 * gi + bi;
    long bestDistance =
        Distance(c, kCubeLevels[static_cast<std::size_t>(ri)], kCubeLevels[static_cast<std::size_t>(gi)],
                 kCubeLevels[static_cast<std::size_t>(bi)]);
    for (int i = 0; i < 24; ++i) {
        const int grey = 8 + 10 * i;
        const long d = Distance(c, grey, grey, grey);
        if (d < bestDistance) {
            bestDistance = d;
            best = 232 + i;
        }
    }
    return best;
}

}  // namespace platform
