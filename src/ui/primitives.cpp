#include "ui/primitives.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/keys.h"
#include "runtime/cp437.h"
#include "runtime/num.h"
#include "runtime/number_format.h"

namespace ui {

namespace {

struct BoxChars {
    std::string topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

const BoxChars& Box() {
    static const BoxChars chars{runtime::Cp437("┌"), runtime::Cp437("─"), runtime::Cp437("┐"),
                                runtime::Cp437("│"), runtime::Cp437("└"), runtime::Cp437("┘")};
    return chars;
}

void DrawItemIn(platform::Console& con, const Colors& colors, int fore, int back, std::string_view text,
                int row, int col, std::string_view hotLetter, int hotRow, int hotCol) {
    auto& scr = con.Screen();
    scr.Color(fore, back);
    scr.Locate(row, col);
    scr.Print(text);
    scr.Color(colors.HotKeyColor, back);
    scr.Locate(hotRow, hotCol);
    scr.Print(hotLetter);
}

// ---- ShowProgress ------------------------------------------------------------

constexpr int kPercentCol = 37;
constexpr int kPercentLastCol = 43;

// Whole part of done / total * 79, plus 1. A bar beyond column 80 (done above
// total) would wrap and scroll its one-row window away, so it stops at 80;
// everything at or below column 0 draws alike, so that end is clamped too.
int BarEnd(float done, float total) {
    const double q = (runtime::Num(done) / runtime::Num(total) * 79).value();
    if (std::isnan(q)) runtime::Raise(runtime::ErrorCode::Overflow);
    if (q >= 79.0) return 80;
    if (q < -1.0) return 0;
    return static_cast<int>(std::floor(q)) + 1;
}

float PercentOf(float done, float total) {
    return runtime::Single(runtime::Num(done) / runtime::Num(total) * 100);
}

// The percentage as NumberText shows it, cut after the first decimal:
// "12.3", ".5", "100.0"; "0._" below a tenth.
std::string PercentDigits(float percent) {
    if (percent < 0.1f) return "0._";
    // Below 1000 the text is plain decimal. NumberText's digits lie within half
    // a unit of the seventh significant digit of the percentage, so they are
    // cut at the same tenth as the percentage itself unless that lies within
    // a unit of the seventh digit of a tenth; the product with 10 is exact.
    if (percent < 1000.0f) {
        const double tenths = static_cast<double>(percent) * 10;
        const double whole = std::floor(tenths);
        const double margin = tenths * 1e-6;
        if (tenths - whole > margin && whole + 1 - tenths > margin) {
            const auto t = static_cast<int>(whole);
            std::string text = t >= 10 ? std::to_string(t / 10) : std::string();
            text += '.';
            text += static_cast<char>('0' + t % 10);
            return text;
        }
    }
    std::string text = runtime::NumberText(percent);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    const auto point = text.find('.');
    if (point != std::string::npos) {
        text.resize(std::min(text.size(), point + 2));
    } else {
        text += ".0";
    }
    return text;
}

// "  5.0 %", " 12.3 %", "   .5 %", "100.0 %"; "  0._ %" below a tenth.
std::string TextOfPercent(float percent) { return PadString(5, PercentDigits(percent), " ", 0) + " %"; }

std::string PercentText(float done, float total) { return TextOfPercent(PercentOf(done, total)); }

// A drawing leaves a memo for the calls after it only when they are likely
// to fall within its range: when steps of the size just taken leave the
// text (a tenth of a percent of total) unchanged for this many calls or more.
// Finding the range costs some dozens of formatted percentages, which is
// wasted where every call changes the text.
constexpr double kCallsWorthAMemo = 8;

// Floats in order as integers, so that a binary search can walk them.
std::int64_t FloatOrder(float f) {
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(f));
    return bits >= 0 ? bits : std::int64_t{std::numeric_limits<std::int32_t>::min()} - bits;
}
float OrderFloat(std::int64_t ord) {
    const std::int64_t bits = ord >= 0 ? ord : std::int64_t{std::numeric_limits<std::int32_t>::min()} - ord;
    return std::bit_cast<float>(static_cast<std::int32_t>(bits));
}

// Walks from a float where pred holds towards one where it may not, and
// returns the last float that holds. pred must hold on a prefix of the way.
template <class Pred>
float LastHolding(float holds, float fails, Pred pred) {
    if (pred(fails)) return fails;
    std::int64_t a = FloatOrder(holds), b = FloatOrder(fails);
    while (b - a > 1 || a - b > 1) {
        const std::int64_t m = a + (b - a) / 2;
        (pred(OrderFloat(m)) ? a : b) = m;
    }
    return OrderFloat(a);
}

// Half a unit of the seventh significant digit of the numbers just below x.
double HalfSeventhDigit(double x) { return 0.5 * std::pow(10.0, std::floor(std::log10(x * (1 - 1e-9))) - 6); }

// The percentages whose text is `text` (that of p0). The text is monotone in
// the percentage below about 1000, where it is plain decimal, so they form an
// interval. Each end is where the seven-digit rounding reaches the tenth the
// text shows: that float is tried first (two texts), then a bracket of a few
// units of the seventh digit is bisected, then the tenth's whole neighbourhood.
bool PercentRange(float p0, const std::string& text, float& pLo, float& pHi) {
    const std::string_view shown = std::string_view(text).substr(0, 5);
    if (shown == "  0._") {
        pLo = std::numeric_limits<float>::lowest();
        pHi = std::nextafter(0.1f, 0.0f);
        return p0 <= pHi;
    }
    const double t = std::strtod(std::string(shown).c_str(), nullptr);
    if (!(t >= 0.1 && t < 1000)) return false;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const auto same = [&](float p) { return TextOfPercent(p) == text; };
    // Last float with this text on the way from p0 across the tenth boundary
    // at `at`, which lies below p0 or above it.
    const auto edge = [&](double at, bool below, double fallback, float& out) {
        auto guess = static_cast<float>(at - HalfSeventhDigit(at));
        if (guess < at - HalfSeventhDigit(at)) guess = std::nextafter(guess, kInf);
        if (!below) guess = std::nextafter(guess, -kInf);  // the last float before the boundary
        const float beyond = std::nextafter(guess, below ? -kInf : kInf);
        if (same(guess) && !same(beyond)) {
            out = guess;
            return true;
        }
        float inner = static_cast<float>(below ? at * (1 + 4e-6) : at * (1 - 4e-6));
        float outer = static_cast<float>(below ? at * (1 - 4e-6) : at * (1 + 4e-6));
        if (!same(inner) || same(outer)) {
            inner = p0;
            outer = static_cast<float>(fallback);
            if (same(outer)) return false;
        }
        out = LastHolding(inner, outer, same);
        return true;
    };
    return edge(t, true, t - 0.05, pLo) && edge(t + 0.1, false, t + 0.15, pHi);
}

// The widest range of done around d0 whose bar end and text equal those of d0.
// Both are monotone in done for a positive total, so the set is an interval;
// its ends are bisected between d0 and floats just beyond the bar's limits,
// testing the percentage against the interval of its text. The ends are
// checked once more with the drawing's own routines.
bool DoneRange(float d0, float total, int barEnd, const std::string& text, float& lo, float& hi) {
    float pLo = 0, pHi = 0;
    if (!PercentRange(PercentOf(d0, total), text, pLo, pHi)) return false;
    const auto same = [&](float d) {
        if (BarEnd(d, total) != barEnd) return false;
        const float p = PercentOf(d, total);
        return pLo <= p && p <= pHi;
    };
    const double t = total;
    // Bar end b holds for done in [(b - 1) t / 79, b t / 79); widen a little.
    const auto outerLo = static_cast<float>((barEnd - 1) * t / 79.0 * (1 - 1e-6) - 1e-30);
    const auto outerHi = static_cast<float>(barEnd * t / 79.0 * (1 + 1e-6) + 1e-30);
    if (!(outerLo <= d0 && d0 <= outerHi) || !same(d0)) return false;
    hi = LastHolding(d0, outerHi, same);
    lo = LastHolding(d0, outerLo, same);
    return BarEnd(lo, total) == barEnd && BarEnd(hi, total) == barEnd && PercentText(lo, total) == text &&
           PercentText(hi, total) == text;
}

}  // namespace

std::string ProgressPercentText(float percent) { return TextOfPercent(percent); }

namespace detail {

namespace {

std::int16_t ShowProgressDraw(platform::Console& con, const Colors& colors, float done, float total,
                              std::int16_t lastCol, int row) {
    platform::ProgressMemo& memo = con.Progress();
    ++memo.redraws;
    memo.lo = 1;  // empty until this call completes
    memo.hi = 0;
    const double stepTaken = std::fabs(static_cast<double>(done) - memo.lastDone);
    memo.lastDone = done;
    auto& scr = con.Screen();
    const int fore = colors.MenuFore;
    const int back = colors.MenuBack;

    scr.View(row, row);
    if (lastCol == 0) {
        scr.Color(fore, 0);
        scr.Cls();
        lastCol = 1;
        scr.Color(fore, back);
        scr.Locate(row, 1);
        scr.Print(" ");
    }
    const int barEnd = BarEnd(done, total);
    if (lastCol < barEnd) {
        scr.Color(fore, back);
        scr.Locate(row, lastCol);
        scr.Print(std::string(static_cast<size_t>(barEnd - lastCol + 1), ' '));
        lastCol = static_cast<std::int16_t>(barEnd);
    }

    const std::string text = PercentText(done, total);
    scr.Locate(row, kPercentCol);
    if (barEnd < kPercentCol) {
        scr.Color(fore, 0);
        scr.Print(text);
    } else if (barEnd > kPercentLastCol - 1) {
        scr.Color(colors.HotKeyColor, back);
        scr.Print(text);
    } else {
        const auto over = static_cast<size_t>(barEnd - (kPercentCol - 1));
        scr.Color(colors.HotKeyColor, back);
        scr.Print(std::string_view(text).substr(0, over));
        scr.Color(fore, 0);
        scr.Print(std::string_view(text).substr(over));
    }

    // Remember the outcome when a later call can reproduce it without drawing.
    float lo = 0, hi = 0;
    if (total > 0 && std::isfinite(total) && barEnd >= 1 && scr.Col() < platform::kCols &&
        stepTaken * kCallsWorthAMemo * 1000 <= total && DoneRange(done, total, barEnd, text, lo, hi)) {
        memo.lo = lo;
        memo.hi = hi;
        memo.totalBits = std::bit_cast<std::int32_t>(total);
        memo.lastCol = lastCol;
        memo.row = row;
        memo.generation = scr.Generation();
        memo.colorKey = ColorKey(colors);
        memo.page = scr.ActivePage();
        memo.endCol = scr.Col();
        memo.endFg = scr.Fore();
        memo.endBg = scr.Back();
        memo.state = scr.StateGeneration();
    }
    con.Step();
    return lastCol;
}

}  // namespace

std::int16_t ShowProgressSlow(platform::Console& con, const Colors& colors, float done, float total,
                              std::int16_t lastCol, int row) {
    platform::ProgressMemo& c = con.Progress();
    auto& scr = con.Screen();
    if (done >= c.lo && done <= c.hi && std::bit_cast<std::int32_t>(total) == c.totalBits &&
        lastCol == c.lastCol && row == c.row && scr.Generation() == c.generation &&
        ColorKey(colors) == c.colorKey && scr.ActivePage() == c.page) {
        // Nothing visible changes; only the window, cursor or colours moved since.
        if (scr.ViewTop() != row || scr.ViewBottom() != row) scr.View(row, row);
        if (scr.Row() != row || scr.Col() != c.endCol) scr.Locate(row, c.endCol);
        if (scr.Fore() != c.endFg || scr.Back() != c.endBg) scr.Color(c.endFg, c.endBg);
        c.state = scr.StateGeneration();
        con.Step();
        return lastCol;
    }
    return ShowProgressDraw(con, colors, done, total, lastCol, row);
}

}  // namespace detail

void ShowHint(platform::Console& con, std::string_view cp437) {
    auto& scr = con.Screen();
    scr.View(25, 25);
    scr.Color(10, 3);
    scr.Cls();
    scr.Print(cp437);
    scr.Color(7, 0);
    scr.View(2, 23);
}

std::string WaitKey(platform::Console& con) {
    con.DiscardTypeAhead();
    return platform::ReadKey(con);
}

std::string WaitKeyPress(platform::Console& con) {
    std::string key = WaitKey(con);
    while (key == platform::keys::kWheelUp || key == platform::keys::kWheelDown) key = platform::ReadKey(con);
    return key;
}

void PressAnyKey(platform::Console& con, int row, int col) {
    auto& scr = con.Screen();
    if (row != 0 && col != 0) scr.Locate(row, col);
    scr.Print(" Please press any key to continue ......");
    (void)WaitKeyPress(con);
}

void DrawBox(platform::Console& con, int top, int left, int bottom, int right) {
    auto& scr = con.Screen();
    const auto& box = Box();
    const auto inner = static_cast<size_t>(std::max(0, right - left - 1));
    std::string horizontal;
    for (size_t i = 0; i < inner; ++i) horizontal += box.horizontal;
    const std::string blanks(inner, ' ');
    for (int r = top; r <= bottom; ++r) {
        scr.Locate(r, left);
        if (r == top) {
            scr.Print(box.topLeft);
            scr.Print(horizontal);
            scr.Print(box.topRight);
        } else if (r == bottom) {
            scr.Print(box.bottomLeft);
            scr.Print(horizontal);
            scr.Print(box.bottomRight);
        } else {
            scr.Print(box.vertical);
            scr.Print(blanks);
            scr.Print(box.vertical);
        }
    }
}

void DrawTitledBox(platform::Console& con, std::string_view title, int top, int left, int bottom, int right) {
    DrawBox(con, top, left, bottom, right);
    const double offset = (right - left - static_cast<int>(title.size()) + 1) / 2.0;
    con.Screen().Locate(top, left + static_cast<int>(runtime::RoundHalfEven(offset)));
    con.Screen().Print(title);
}

void DrawItem(platform::Console& con, const Colors& colors, std::string_view text, int row, int col,
              std::string_view hotLetter, int hotRow, int hotCol) {
    DrawItemIn(con, colors, colors.MenuFore, colors.MenuBack, text, row, col, hotLetter, hotRow, hotCol);
}

void DrawItemSelected(platform::Console& con, const Colors& colors, std::string_view text, int row, int col,
                      std::string_view hotLetter, int hotRow, int hotCol) {
    DrawItemIn(con, colors, SelectedFore(colors), SelectedBack(colors), text, row, col, hotLetter, hotRow,
               hotCol);
}

void ForgetProgress(platform::Console& con) {
    platform::ProgressMemo& memo = con.Progress();
    platform::ProgressMemo fresh;
    fresh.lastDone = memo.lastDone;
    fresh.redraws = memo.redraws;
    memo = fresh;
}

std::uint64_t ProgressRedraws(platform::Console& con) { return con.Progress().redraws; }

std::vector<std::string> WrapMessage(std::string text, std::size_t width) {
    std::vector<std::string> rows;
    while (width > 0 && text.size() > width) {
        std::size_t cut = text.find_last_of(" /", width - 1);
        cut = cut == std::string::npos || cut < width / 2 ? width : cut + 1;
        std::string row = text.substr(0, cut);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(std::move(row));
        text.erase(0, cut);
    }
    rows.push_back(std::move(text));
    return rows;
}

std::string PadString(int length, std::string_view text, std::string_view fill, int side) {
    std::string out(text);
    if (fill.empty() || (side != 0 && side != 1)) return out;
    while (static_cast<int>(out.size()) < length) {
        if (side == 0) {
            out.insert(0, fill);
        } else {
            out += fill;
        }
    }
    return out;
}

std::string AltKeyCode(std::string_view text) {
    if (text.empty()) return {};
    return platform::AltLetter(text.front());
}

int SelectedFore(const Colors& colors) { return 15 - (colors.MenuFore & 15); }

int SelectedBack(const Colors& colors) { return 7 - (colors.MenuBack & 7); }

}  // namespace ui
