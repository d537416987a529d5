#include "platform/picture_encoders.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/png_writer.h"
#include "platform/raster.h"

namespace platform {

namespace {

constexpr size_t kKittyChunk = 4096;
constexpr int kBandHeight = 6;

std::string Base64(std::string_view data) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const unsigned v = static_cast<unsigned>(static_cast<std::uint8_t>(data[i])) << 16 |
                           static_cast<unsigned>(static_cast<std::uint8_t>(data[i + 1])) << 8 |
                           static_cast<std::uint8_t>(data[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned>(static_cast<std::uint8_t>(data[i])) << 16;
        if (rest == 2) v |= static_cast<unsigned>(static_cast<std::uint8_t>(data[i + 1])) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string RawRgb(const Raster& raster) {
    std::string rgb;
    rgb.reserve(raster.Pixels().size() * 3);
    std::array<Rgb8, 16> colours{};
    for (int a = 0; a < 16; ++a) colours[static_cast<size_t>(a)] = raster.Rgb(a);
    for (const std::uint8_t attr : raster.Pixels()) {
        const Rgb8& c = colours[attr & 15];
        rgb += static_cast<char>(c.r);
        rgb += static_cast<char>(c.g);
        rgb += static_cast<char>(c.b);
    }
    return rgb;
}

void AppendSixelRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<size_t>(count), sixel);
    }
}

}  // namespace

std::string EncodeKitty(const Raster& raster, const KittyOptions& options) {
    std::string payload;
    std::string keys = "a=T,q=2,C=1";
    if (options.png) payload = EncodePng(raster);
    if (!payload.empty()) {
        keys += ",f=100";
    } else {
        payload = RawRgb(raster);
        keys += ",f=24,s=" + std::to_string(kRasterWidth) + ",v=" + std::to_string(kRasterHeight);
    }
    if (options.imageId > 0) keys += ",i=" + std::to_string(options.imageId);
    if (options.cols > 0 && options.rows > 0) {
        keys += ",c=" + std::to_string(options.cols) + ",r=" + std::to_string(options.rows);
    }
    const std::string data = Base64(payload);
    std::string out;
    out.reserve(data.size() + data.size() / kKittyChunk * 16 + 64);
    for (size_t pos = 0; pos < data.size(); pos += kKittyChunk) {
        const bool last = pos + kKittyChunk >= data.size();
        out += "\x1b_G";
        if (pos == 0) {
            out += keys;
            out += ',';
        }
        out += last ? "m=0;" : "m=1;";
        out.append(data, pos, kKittyChunk);
        out += "\x1b\\";
    }
    return out;
}

std::string EncodeSixel(const Raster& raster) {
    std::string out = "\x1bPq\"1;1;" + std::to_string(kRasterWidth) + ';' + std::to_string(kRasterHeight);
    for (int a = 0; a < 16; ++a) {
        const std::int32_t v = raster.PaletteValue(a);
        auto percent = [](std::int32_t level) { return std::to_string((level * 100 + 31) / 63); };
        out += '#' + std::to_string(a) + ";2;" + percent(v & 63) + ';' + percent((v >> 8) & 63) + ';' +
               percent((v >> 16) & 63);
    }
    const auto& pixels = raster.Pixels();
    std::array<std::array<std::uint8_t, kRasterWidth>, 16> bits{};
    for (int top = 0; top < kRasterHeight; top += kBandHeight) {
        for (auto& b : bits) b.fill(0);
        std::array<bool, 16> present{};
        const int height = std::min(kBandHeight, kRasterHeight - top);
        for (int dy = 0; dy < height; ++dy) {
            const std::uint8_t* row = &pixels[static_cast<size_t>((top + dy) * kRasterWidth)];
            for (int x = 0; x < kRasterWidth; ++x) {
                const int a = row[x] & 15;
                bits[static_cast<size_t>(a)][static_cast<size_t>(x)] |= static_cast<std::uint8_t>(1 << dy);
                present[static_cast<size_t>(a)] = true;
            }
        }
        if (top > 0) out += '-';
        bool first = true;
        for (int a = 0; a < 16; ++a) {
            if (!present[static_cast<size_t>(a)]) continue;
            if (!first) out += '$';
            first = false;
            out += '#' + std::to_string(a);
            const auto& line = bits[static_cast<size_t>(a)];
            int end = kRasterWidth;
            while (end > 0 && line[static_cast<size_t>(end - 1)] == 0) --end;  // empty tail is implied
            int x = 0;
            while (x < end) {
                const std::uint8_t v = line[static_cast<size_t>(x)];
                int run = 1;
                while (x + run < end && line[static_cast<size_t>(x + run)] == v) ++run;
                AppendSixelRun(out, static_cast<char>(63 + v), run);
                x += run;
            }
        }
    }
    out += "\x1b\\";
    return out;
}

int NearestAnsi(const Raster& raster, int attr) {
    const Rgb8 c = raster.Rgb(attr);
    int best = 0;
    long bestDistance = -1;
    for (int k = 0; k < 16; ++k) {
        const Rgb8 a = AnsiRgb(k);
        const long dr = c.r - a.r;
        const long dg = c.g - a.g;
        const long db = c.b - a.b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

namespace {

// The attribute (0..15) of each half cell.
std::vector<BlockCell> BlockAttrs(const Raster& raster, int cols, int rows) {
    if (cols < 1 || rows < 1) return {};
    const int halves = 2 * rows;
    const auto& pixels = raster.Pixels();
    // The source span [first, last) of output index i of n over `size` pixels; never empty.
    auto span = [](int i, int n, int size) {
        const int first = static_cast<int>(static_cast<long>(i) * size / n);
        const int last = std::max(first + 1, static_cast<int>(static_cast<long>(i + 1) * size / n));
        return std::pair<int, int>{first, std::min(last, size)};
    };
    // Attribute 0 is the screen background: a half cell shows it only when
    // nothing else is drawn there, so one-pixel lines and curves stay visible;
    // otherwise the most frequent drawn attribute wins.
    auto vote = [&](int col, int half) {
        std::array<int, 16> count{};
        const auto [x0, x1] = span(col, cols, kRasterWidth);
        const auto [y0, y1] = span(half, halves, kRasterHeight);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) ++count[pixels[static_cast<size_t>(y * kRasterWidth + x)] & 15];
        }
        const auto drawn = std::max_element(count.begin() + 1, count.end());
        const size_t attr = *drawn > 0 ? static_cast<size_t>(drawn - count.begin()) : 0;
        return static_cast<int>(attr);
    };
    std::vector<BlockCell> cells;
    cells.reserve(static_cast<size_t>(cols * rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) cells.push_back(BlockCell{vote(c, 2 * r), vote(c, 2 * r + 1)});
    }
    return cells;
}

}  // namespace

namespace {

// The SGR parameters of a block colour: an ANSI number with 16 colours, else
// a raster attribute whose palette RGB goes out as 256 colours or direct colour.
std::string BlockColour(const Raster& raster, ColorMode mode, int v, bool background) {
    if (mode == ColorMode::Ansi16)
        return std::to_string(v < 8 ? (background ? 40 : 30) + v : (background ? 100 : 90) + v - 8);
    const Rgb8 c = raster.Rgb(v);
    const std::string lead = background ? "48;" : "38;";
    if (mode == ColorMode::Palette256) return lead + "5;" + std::to_string(Nearest256(c));
    return lead + "2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

}  // namespace

std::vector<BlockCell> BlockPicture(const Raster& raster, int cols, int rows) {
    std::array<int, 16> ansi{};
    for (int a = 0; a < 16; ++a) ansi[static_cast<size_t>(a)] = NearestAnsi(raster, a);
    std::vector<BlockCell> cells = BlockAttrs(raster, cols, rows);
    for (BlockCell& cell : cells) {
        cell.upper = ansi[static_cast<size_t>(cell.upper)];
        cell.lower = ansi[static_cast<size_t>(cell.lower)];
    }
    return cells;
}

std::string EncodeBlocks(const Raster& raster, int termCols, int termRows) {
    return EncodeBlocks(raster, termCols, termRows, ColorMode::Ansi16);
}

std::string EncodeBlocks(const Raster& raster, int termCols, int termRows, ColorMode mode) {
    const bool ansi = mode == ColorMode::Ansi16;
    const std::vector<BlockCell> cells =
        ansi ? BlockPicture(raster, termCols, termRows) : BlockAttrs(raster, termCols, termRows);
    if (cells.empty()) return {};
    const auto sgr = [&](std::string& out, int fg, int bg) {
        out +=
            "\x1b[" + BlockColour(raster, mode, fg, false) + ";" + BlockColour(raster, mode, bg, true) + "m";
    };
    std::string out = "\x1b[H";
    int fg = -1;
    int bg = -1;
    for (int r = 0; r < termRows; ++r) {
        if (r > 0) out += "\x1b[" + std::to_string(r + 1) + ";1H";
        for (int c = 0; c < termCols; ++c) {
            const BlockCell& cell = cells[static_cast<size_t>(r * termCols + c)];
            if (cell.upper == cell.lower) {
                // A blank shows only the background; the foreground may stay.
                if (bg != cell.lower) {
                    if (fg < 0) fg = 7;
                    bg = cell.lower;
                    sgr(out, fg, bg);
                }
                out += ' ';
            } else {
                if (fg != cell.upper || bg != cell.lower) {
                    fg = cell.upper;
                    bg = cell.lower;
                    sgr(out, fg, bg);
                }
                out += "\u2580";
            }
        }
    }
    out += "\x1b[0m";
    return out;
}

}  // namespace platform
