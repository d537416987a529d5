// The graphics screen as terminal output: kitty graphics, sixel, or a
// picture in half-block characters. Pure functions returning byte strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal_caps.h"

namespace platform {

class Raster;

struct KittyOptions {
    bool png = true;  // f=100 (PNG); otherwise f=24 (raw RGB, s and v given)
    int cols = 0;     // > 0 with rows: the cell rectangle the picture is scaled to
    int rows = 0;
    std::uint32_t imageId = 0;  // > 0: sent as i=, so the picture can be replaced or deleted
};

// Transmit-and-display (a=T) at the cursor, which stays where it is (C=1),
// without replies from the terminal (q=2). The payload is base64 in chunks
// of 4096 characters; every chunk but the last carries m=1.
[[nodiscard]] std::string EncodeKitty(const Raster& raster, const KittyOptions& options = {});

// DCS q with raster attributes 1:1 640 x 480, the sixteen palette entries as
// colour registers 0..15 (#n;2;r;g;b in percent), then 80 bands of six pixel
// rows; runs of four or more equal sixels are written as !count.
[[nodiscard]] std::string EncodeSixel(const Raster& raster);

// One terminal cell of the block picture: ANSI colour numbers 0..15
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8..15 the bright ones) of its upper and lower half.
struct BlockCell {
    int upper = 0;
    int lower = 0;
    friend bool operator==(const BlockCell&, const BlockCell&) = default;
};

// The ANSI colour nearest to a palette entry.
[[nodiscard]] int NearestAnsi(const Raster& raster, int attr);

// The picture scaled to cols x (2 * rows) half cells, row by row; each half
// takes the colour that most of the pixels under it show (ties to the lower
// ANSI number).
[[nodiscard]] std::vector<BlockCell> BlockPicture(const Raster& raster, int cols, int rows);

// The block picture as text: cursor home, then each row from its first
// column, U+2580 (upper half) in the upper colour on the lower one, or a
// blank where both halves agree; colours reset at the end. Empty for a
// size below 1 x 1.
[[nodiscard]] std::string EncodeBlocks(const Raster& raster, int termCols, int termRows);
// The same in a colour mode: with 256 colours or direct colour the halves
// take the raster palette's RGB values (the PC colours by default) rather
// than the nearest ANSI colour.
[[nodiscard]] std::string EncodeBlocks(const Raster& raster, int termCols, int termRows, ColorMode mode);

}  // namespace platform
