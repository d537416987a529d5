#include "platform/picture_encoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/png_writer.h"
#include "platform/raster.h"

using platform::BlockCell;
using platform::Raster;

namespace {

struct KittyChunk {
    std::string keys;
    std::string payload;
};

// Splits kitty output into its APC commands; fails the test on stray bytes.
std::vector<KittyChunk> KittyChunks(const std::string& out) {
    std::vector<KittyChunk> chunks;
    size_t pos = 0;
    while (pos < out.size()) {
        EXPECT_EQ(out.compare(pos, 3, "\x1b_G"), 0) << "at " << pos;
        const size_t end = out.find("\x1b\\", pos);
        const size_t semi = out.find(';', pos);
        if (end == std::string::npos || semi > end) {
            ADD_FAILURE() << "unterminated command at " << pos;
            break;
        }
        chunks.push_back({out.substr(pos + 3, semi - pos - 3), out.substr(semi + 1, end - semi - 1)});
        pos = end + 2;
    }
    return chunks;
}

std::string FromBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        acc = (acc << 6) | static_cast<unsigned>(value(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

// Decodes our own sixel output (colour selections, runs, $ and -) to attributes.
std::vector<int> DecodeSixel(std::string_view s) {
    std::vector<int> px(static_cast<size_t>(platform::kRasterWidth * platform::kRasterHeight), -1);
    const size_t start = s.find('#');
    size_t i = start;
    int colour = 0;
    int x = 0;
    int band = 0;
    auto number = [&]() {
        int n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
        return n;
    };
    while (i < s.size() && s[i] != '\x1b') {
        const char c = s[i];
        if (c == '#') {
            ++i;
            colour = number();
            if (s.compare(i, 3, ";2;") == 0) {  // a palette definition
                while (i < s.size() && (s[i] == ';' || (s[i] >= '0' && s[i] <= '9'))) ++i;
            }
            continue;
        }
        int count = 1;
        if (c == '!') {
            ++i;
            count = number();
        } else if (c == '$') {
            x = 0;
            ++i;
            continue;
        } else if (c == '-') {
            x = 0;
            ++band;
            ++i;
            continue;
        }
        const int bits = s[i++] - 63;
        for (int k = 0; k < count; ++k, ++x) {
            for (int dy = 0; dy < 6; ++dy) {
                const int y = band * 6 + dy;
                if (((bits >> dy) & 1) && x < platform::kRasterWidth && y < platform::kRasterHeight) {
                    px[static_cast<size_t>(y * platform::kRasterWidth + x)] = colour;
                }
            }
        }
    }
    return px;
}

// A tiny terminal for block pictures: cursor moves, SGR colours, blanks and U+2580.
struct Shown {
    int fg = -1;
    int bg = -1;
    bool upperHalf = false;
};

std::vector<Shown> RunBlocks(const std::string& out, int cols, int rows) {
    std::vector<Shown> grid(static_cast<size_t>(cols * rows));
    int row = 0;
    int col = 0;
    int fg = -1;
    int bg = -1;
    size_t i = 0;
    auto put = [&](bool upper) {
        if (row < rows && col < cols) grid[static_cast<size_t>(row * cols + col)] = {fg, bg, upper};
        ++col;
    };
    while (i < out.size()) {
        if (out[i] == '\x1b') {
            const size_t end = out.find_first_of("Hm", i);
            const std::string params = out.substr(i + 2, end - i - 2);
            if (out[end] == 'H') {
                row = params.empty() ? 0 : std::stoi(params) - 1;
                col = 0;
            } else if (params != "0") {
                const size_t semi = params.find(';');
                const int f = std::stoi(params.substr(0, semi));
                const int b = std::stoi(params.substr(semi + 1));
                fg = f >= 90 ? f - 90 + 8 : f - 30;
                bg = b >= 100 ? b - 100 + 8 : b - 40;
            }
            i = end + 1;
        } else if (out.compare(i, 3, "\u2580") == 0) {
            put(true);
            i += 3;
        } else {
            EXPECT_EQ(out[i], ' ');
            put(false);
            ++i;
        }
    }
    return grid;
}

}  // namespace

TEST(KittyEncoder, PngInChunksOf4096) {
    Raster r;  // a busy picture, so that the PNG needs many chunks
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) r.Pset(x, y, (x * 31 + y * 17 + x * y / 7) % 16);
    }
    const std::string png = platform::EncodePng(r);
    const auto chunks = KittyChunks(platform::EncodeKitty(r));
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks.front().keys, "a=T,q=2,C=1,f=100,m=1");
    std::string data;
    for (size_t k = 0; k < chunks.size(); ++k) {
        const bool last = k + 1 == chunks.size();
        if (k > 0) {
            EXPECT_EQ(chunks[k].keys, last ? "m=0" : "m=1") << k;
        }
        if (!last) {
            EXPECT_EQ(chunks[k].payload.size(), 4096u) << k;
        }
        data += chunks[k].payload;
    }
    EXPECT_LE(chunks.back().payload.size(), 4096u);
    EXPECT_EQ(data.size(), (png.size() + 2) / 3 * 4);
    EXPECT_EQ(FromBase64(data), png);
}

TEST(KittyEncoder, SmallPictureIsOneFinalChunk) {
    const auto chunks = KittyChunks(platform::EncodeKitty(Raster{}));
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].keys, "a=T,q=2,C=1,f=100,m=0");
    EXPECT_EQ(FromBase64(chunks[0].payload), platform::EncodePng(Raster{}));
}

TEST(KittyEncoder, RawRgbWithSizeIdAndCells) {
    Raster r;
    r.Pset(1, 0, 12);
    platform::KittyOptions options;
    options.png = false;
    options.imageId = 7;
    options.cols = 80;
    options.rows = 25;
    const auto chunks = KittyChunks(platform::EncodeKitty(r, options));
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().keys, "a=T,q=2,C=1,f=24,s=640,v=480,i=7,c=80,r=25,m=1");
    std::string data;
    for (const auto& c : chunks) data += c.payload;
    EXPECT_EQ(data.size(), 640u * 480u * 3u / 3u * 4u);
    const std::string rgb = FromBase64(data.substr(0, 8));
    EXPECT_EQ(rgb, std::string("\0\0\0\xff\x55\x55", 6));  // black, then BrRed
}

TEST(SixelEncoder, HeaderPaletteAndBands) {
    Raster r;
    r.SetPalette(3, platform::PackLevels(63, 32, 0));
    r.Pset(3, 7, 4);
    const std::string s = platform::EncodeSixel(r);
    EXPECT_EQ(s.rfind("\x1bPq\"1;1;640;480#0;2;0;0;0#1;2;0;0;67#2;2;0;67;0#3;2;100;51;0", 0), 0u);
    EXPECT_NE(s.find("#15;2;100;100;100"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
    EXPECT_EQ(std::count(s.begin(), s.end(), '-'), 79);
    // Band 1 (rows 6..11): colour 0 everywhere but the bit of row 7 at x = 3;
    // colour 4 only there, its empty tail left out. Runs below four stay literal.
    EXPECT_NE(s.find("-#0~~~|!636~$#4???A-"), std::string::npos);
    EXPECT_NE(s.find("-#0!640~-"), std::string::npos);
}

TEST(SixelEncoder, DecodesBackToTheRaster) {
    Raster r;
    for (int c = 0; c < 16; ++c) r.FilledBox(c * 40, c * 3, c * 40 + 39, 100 + c * 7, c);
    r.Line(0, 479, 639, 0, 14, 0xF1F1);
    r.Locate(50, 5);
    r.Print("x = 1.5", 11);
    const auto decoded = DecodeSixel(platform::EncodeSixel(r));
    int bad = 0;
    for (size_t i = 0; i < decoded.size(); ++i) bad += decoded[i] != r.Pixels()[i];
    EXPECT_EQ(bad, 0);
}

TEST(BlockEncoder, DefaultPaletteMapsToTheAnsiColours) {
    Raster r;
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int a = 0; a < 16; ++a) EXPECT_EQ(platform::NearestAnsi(r, a), expected[a]) << a;
    r.SetPalette(0, platform::PackLevels(0, 0, 42));  // a blue background
    EXPECT_EQ(platform::NearestAnsi(r, 0), 4);
}

// A red rectangle over pixel columns 80..159 and rows 96..191 on the
// background (attribute 0, shown blue); at 80 x 25 a cell is 8 pixels wide
// and a half cell 9.6 rows high. A half cell shows the background only when
// nothing is drawn in it, so thin lines survive the scaling.
TEST(BlockEncoder, DrawnPixelsWinOverTheBackground) {
    Raster r;
    r.SetPalette(0, platform::PackLevels(0, 0, 42));
    r.FilledBox(80, 96, 159, 191, 4);
    r.FilledBox(0, 0, 7, 4, 4);      // 40 red pixels of the 72 in the first upper half
    r.FilledBox(0, 5, 7, 8, 2);      // and 32 green ones: red has the most
    r.FilledBox(8, 0, 15, 0, 2);     // 8 green pixels of 72 still show
    r.FilledBox(16, 0, 16, 479, 4);  // a one-pixel line stays visible
    const auto cells = platform::BlockPicture(r, 80, 25);
    ASSERT_EQ(cells.size(), 80u * 25u);
    auto at = [&](int row, int col) { return cells[static_cast<size_t>((row - 1) * 80 + (col - 1))]; };
    const BlockCell blue{4, 4};
    const BlockCell red{1, 1};
    EXPECT_EQ(at(5, 11), blue);  // halves 8 and 9 end at row 95
    EXPECT_EQ(at(6, 11), red);
    EXPECT_EQ(at(10, 20), red);
    EXPECT_EQ(at(11, 20), blue);
    EXPECT_EQ(at(10, 21), blue);
    EXPECT_EQ(at(1, 1), (BlockCell{1, 4}));
    EXPECT_EQ(at(1, 2), (BlockCell{2, 4}));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(at(row, 3), red) << row;
    EXPECT_EQ(std::count(cells.begin(), cells.end(), red), 50 + 25);

    // The text shows the same cells.
    const std::string out = platform::EncodeBlocks(r, 80, 25);
    EXPECT_EQ(out.rfind("\x1b[H", 0), 0u);
    EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
    const auto shown = RunBlocks(out, 80, 25);
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const auto& s = shown[static_cast<size_t>((row - 1) * 80 + (col - 1))];
            const BlockCell c = at(row, col);
            ASSERT_EQ(s.bg, c.lower) << row << "," << col;
            ASSERT_EQ(s.upperHalf, c.upper != c.lower) << row << "," << col;
            if (s.upperHalf) {
                ASSERT_EQ(s.fg, c.upper) << row << "," << col;
            }
        }
    }
}

// With direct or 256 colours the halves take the palette's RGB values, the
// same as the text cells: brown stays #AA5500, a changed entry its own value.
TEST(BlockEncoder, ColourModesUseThePaletteRgb) {
    Raster r;
    r.FilledBox(0, 0, 319, 479, 6);
    r.SetPalette(9, platform::PackLevels(63, 0, 21));
    r.FilledBox(320, 0, 639, 479, 9);
    const std::string direct = platform::EncodeBlocks(r, 2, 1, platform::ColorMode::TrueColor);
    EXPECT_EQ(direct,
              "\x1b[H\x1b[38;2;170;170;170;48;2;170;85;0m \x1b[38;2;170;170;170;48;2;255;0;85m \x1b[0m");
    const std::string palette = platform::EncodeBlocks(r, 2, 1, platform::ColorMode::Palette256);
    EXPECT_EQ(palette, "\x1b[H\x1b[38;5;248;48;5;130m \x1b[38;5;248;48;5;197m \x1b[0m");
    EXPECT_EQ(platform::EncodeBlocks(r, 2, 1, platform::ColorMode::Ansi16), platform::EncodeBlocks(r, 2, 1));
}

TEST(BlockEncoder, OtherSizesAndDegenerateOnes) {
    Raster r;
    r.FilledBox(320, 0, 639, 479, 15);
    const auto cells = platform::BlockPicture(r, 2, 1);
    EXPECT_EQ(cells, (std::vector<BlockCell>{{0, 0}, {15, 15}}));
    // More cells than pixels: every cell still samples one pixel.
    EXPECT_EQ(platform::BlockPicture(r, 1000, 300).size(), 300000u);
    EXPECT_TRUE(platform::EncodeBlocks(r, 0, 25).empty());
    EXPECT_TRUE(platform::BlockPicture(r, 80, -1).empty());
}
