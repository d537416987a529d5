// The sixteen PC colours as RGB: the one table from which the text cells,
// the chart pictures and the PNG files take their colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

struct Rgb8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// PC order: black, blue, green, cyan, red, magenta, brown, white, then the bright ones.
inline constexpr std::array<Rgb8, 16> kPcColors{{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// The ANSI colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue, ...)
// of each PC colour.
inline constexpr std::array<int, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The RGB reference of an ANSI colour number 0..15.
[[nodiscard]] constexpr Rgb8 AnsiRgb(int ansi) {
    for (int pc = 0; pc < 16; ++pc)
        if (kPcToAnsi[static_cast<std::size_t>(pc)] == ansi) return kPcColors[static_cast<std::size_t>(pc)];
    return {};
}

// The nearest entry 16..255 of the xterm 256-colour palette (the 6 x 6 x 6
// cube and the grey ramp, which do not follow the terminal's own palette).
[[nodiscard]] int Nearest256(Rgb8 c);

}  // namespace platform
