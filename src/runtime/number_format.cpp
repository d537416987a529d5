#include "runtime/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace runtime {

namespace {

// A decimal number: value = 0.d1d2...dn x 10^pointPos, i.e. `pointPos` digits
// stand before the decimal point (zeros are implied past the end of `digits`,
// and a pointPos below 0 means zeros after the point before d1).
// Digits in a fixed buffer: at most 17 significant digits plus one carried in
// by rounding, so formatting a number never allocates.
class DigitString {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char& operator[](size_t i) { return buf_[i]; }
    char operator[](size_t i) const { return buf_[i]; }
    char back() const { return buf_[size_ - 1]; }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }
    void push_back(char c) { buf_[size_++] = c; }
    void assign(const char* first, const char* last) {
        size_ = static_cast<size_t>(last - first);
        std::memcpy(buf_, first, size_);
    }
    void resize(size_t n, char fill = '0') {
        for (size_t i = size_; i < n; ++i) buf_[i] = fill;
        size_ = n;
    }
    void insert_front(char c) {
        std::memmove(buf_ + 1, buf_, size_);
        buf_[0] = c;
        ++size_;
    }
    std::string_view view() const { return {buf_, size_}; }

private:
    char buf_[24];
    size_t size_ = 0;
};

struct Decimal {
    bool negative = false;
    DigitString digits;
    int pointPos = 0;
};

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Seven significant digits by double arithmetic, where that is exact: the
// scaled value is off by at most a few units in 1e-9, so a fraction away from
// one half rounds as the exact value does. False when it cannot tell (a tie
// or nearly one, a value out of the exactly scaled range).
bool SevenDigitsFast(double value, Decimal& d) {
    const double a = std::fabs(value);
    if (!(a >= 1e-15 && a < 1e28)) return false;
    // floor(log10(a)) or one below it, from the binary exponent (a is normal
    // here); the loop moves it onto the right decade.
    const int binaryExp = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = (binaryExp * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int shift = 6 - e;
        if (shift > 22 || shift < -22) return false;
        const double x = shift >= 0 ? a * kPow10[shift] : a / kPow10[-shift];
        if (x < 1e6) {
            --e;
            continue;
        }
        if (x >= 1e7) {
            ++e;
            continue;
        }
        const double whole = std::floor(x);
        const double frac = x - whole;
        if (std::fabs(frac - 0.5) < 1e-6) return false;
        auto digits = static_cast<std::uint32_t>(whole) + (frac > 0.5 ? 1u : 0u);
        int pointPos = e + 1;
        if (digits == 10000000u) {
            digits = 1000000u;
            ++pointPos;
        }
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, digits);
        d.negative = std::signbit(value);
        d.digits.assign(buf, res.ptr);
        d.pointPos = pointPos;
        return true;
    }
    return false;
}

// The value with `significant` digits, correctly rounded from its binary value.
Decimal ToDecimal(double value, int significant) {
    if (Decimal fast; significant == 7 && SevenDigitsFast(value, fast)) return fast;
    // A whole number below 2^24: its own digits, zeros behind.
    if (significant >= 8 && significant <= 17 && std::fabs(value) < 16777216.0 &&
        std::trunc(value) == value) {
        Decimal d;
        d.negative = std::signbit(value);
        const auto whole = static_cast<std::uint32_t>(std::fabs(value));
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, whole);
        d.digits.assign(buf, res.ptr);
        d.pointPos = whole == 0 ? 1 : static_cast<int>(d.digits.size());
        d.digits.resize(static_cast<size_t>(significant), '0');
        return d;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                   significant - 1);
    const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    Decimal d;
    d.negative = std::signbit(value);
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (s[i] != '.') d.digits.push_back(s[i]);
    }
    int exp10 = 0;
    const char* first = s.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, s.data() + s.size(), exp10);
    d.pointPos = exp10 + 1;
    return d;
}

bool IsZero(const Decimal& d) { return d.digits.view().find_first_not_of('0') == std::string_view::npos; }

// Rounds to `decimals` places after the point, halves away from zero.
void RoundTo(Decimal& d, int decimals) {
    const int keep = d.pointPos + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
        d.digits[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
    } else {
        d.digits.insert_front('1');
        ++d.pointPos;
    }
}

// Appends the digits before the point, without leading zeros (none for a value below 1).
void AppendIntegerDigits(std::string& s, const Decimal& d) {
    bool leading = true;
    for (int i = 0; i < d.pointPos; ++i) {
        const char c = i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
        if (leading && c == '0') continue;
        leading = false;
        s += c;
    }
}

// Appends `count` digits after the point.
void AppendFractionDigits(std::string& s, const Decimal& d, int count) {
    for (int i = 0; i < count; ++i) {
        const int idx = d.pointPos + i;
        s += idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(idx)] : '0';
    }
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return " NAN";
    return value < 0 ? "-INF" : " INF";
}

// Appends the free form without the leading sign position and without the trailing blank.
// Digits: the fewest (1 to 7) significant digits that read back as the same
// single; when even 7 do not, the value rounded to 7. Fixed notation when the
// decimal exponent e of the first digit is -4..6 and, below 1, the fraction
// needs at most 7 digits (.0001, .1234567, .001234); otherwise d.ddddddE+nn.
void AppendUnsignedFree(std::string& s, float value) {
    if (value == 0.0f) {
        s += '0';
        return;
    }
    Decimal d;
    for (int k = 1; k <= 7; ++k) {
        d = ToDecimal(static_cast<double>(value), k);
        char text[48] = {'0', '.'};
        std::memcpy(text + 2, d.digits.view().data(), d.digits.size());
        char* end = text + 2 + d.digits.size();
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, d.pointPos).ptr;
        float back = 0;
        std::from_chars(text, end, back);
        if (std::fabs(back) == std::fabs(value)) break;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();

    const int e = d.pointPos - 1;
    const int n = static_cast<int>(d.digits.size());
    const bool fixed = e >= 0 ? e < 7 : (e >= -4 && n - e - 1 <= 7);
    if (fixed) {
        AppendIntegerDigits(s, d);
        const int frac = n - d.pointPos;
        if (frac > 0) {
            s += '.';
            AppendFractionDigits(s, d, frac);
        }
        return;
    }
    s += d.digits[0];
    if (n > 1) {
        s += '.';
        s += d.digits.view().substr(1);
    }
    s += e < 0 ? "E-" : "E+";
    const int ae = e < 0 ? -e : e;
    if (ae < 10) s += '0';
    char exp[16];
    s.append(exp, std::to_chars(exp, exp + sizeof exp, ae).ptr);
}

// A number put into a text field: its free form without blanks.
std::string TextOfNumber(double value) {
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
        std::string s = NumberText(static_cast<float>(value));
        if (!s.empty() && s[0] == ' ') s.erase(0, 1);
        return s;
    }
    std::string s = NonFiniteText(value);
    if (s[0] == ' ') s.erase(0, 1);
    return s;
}

enum class FieldKind { Literal, Number, FirstChar, Text };

struct Field {
    FieldKind kind = FieldKind::Literal;
    size_t length = 1;  // characters of the template it takes
    int intPos = 0;     // "#" before the point
    bool hasPoint = false;
    int decimals = 0;  // "#" after the point
};

// The field (or single literal character) that starts at `p`.
Field ParseField(std::string_view t, size_t p) {
    Field f;
    const char c = t[p];
    if (c == '#' || (c == '.' && p + 1 < t.size() && t[p + 1] == '#')) {
        f.kind = FieldKind::Number;
        size_t q = p;
        while (q < t.size() && t[q] == '#') ++q;
        f.intPos = static_cast<int>(q - p);
        if (q < t.size() && t[q] == '.') {
            f.hasPoint = true;
            const size_t r = ++q;
            while (q < t.size() && t[q] == '#') ++q;
            f.decimals = static_cast<int>(q - r);
        }
        f.length = q - p;
    } else if (c == '!') {
        f.kind = FieldKind::FirstChar;
    } else if (c == '\\') {
        size_t q = p + 1;
        while (q < t.size() && t[q] == ' ') ++q;
        if (q < t.size() && t[q] == '\\') {
            f.kind = FieldKind::Text;
            f.length = q - p + 1;
        }
    }
    return f;
}

// The decimal digits a template works from: a value that is exactly a single
// has single precision (7 significant digits, whole numbers below 2^24 kept
// whole); any other value double precision (16 digits).
Decimal TemplateDecimal(double value) {
    const bool single = static_cast<double>(static_cast<float>(value)) == value;
    const bool smallWhole = std::fabs(value) < 16777216.0 && std::trunc(value) == value;
    return ToDecimal(value, single && !smallWhole ? 7 : 16);
}

std::string PadLeft(std::string s, size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// A numeric field: rounded half away from zero to the field's decimals (a field
// without "." to a whole number); the minus sign takes a position before the
// digits; a value below 1 gets a "0" before the point when a position is left
// for it; a rounded zero has no sign; right-aligned; too wide: "%" and the
// whole text (always so for infinity).
void AppendNumberField(std::string& out, const Field& f, double value) {
    if (!std::isfinite(value)) {  // never fits
        out += '%';
        out += TextOfNumber(value);
        return;
    }
    const size_t width = static_cast<size_t>(f.intPos + (f.hasPoint ? 1 : 0) + f.decimals);
    Decimal d = TemplateDecimal(value);
    RoundTo(d, f.decimals);
    const bool negative = d.negative && !IsZero(d);
    const int n = static_cast<int>(d.digits.size());
    // Digits before the point from the first that is no zero; the ones past
    // the end of `digits` are zeros, so a run reaching it leaves none.
    int first = 0;
    while (first < d.pointPos && first < n && d.digits[static_cast<size_t>(first)] == '0') ++first;
    const bool noBody = first >= d.pointPos || first >= n;
    const bool zeroBody = noBody && f.intPos - (negative ? 1 : 0) >= 1;
    const size_t bodyLen = noBody ? (zeroBody ? 1 : 0) : static_cast<size_t>(d.pointPos - first);
    const size_t len = (negative ? 1 : 0) + bodyLen + (f.hasPoint ? 1 + static_cast<size_t>(f.decimals) : 0);
    // Written in place: the field's characters are known in number now.
    const size_t pad = len > width ? 1 : width - len;
    size_t at = out.size();
    out.resize(at + pad + len);
    char* w = out.data() + at;
    if (len > width) {
        *w++ = '%';
    } else {
        std::memset(w, ' ', pad);
        w += pad;
    }
    if (negative) *w++ = '-';
    if (zeroBody) {
        *w++ = '0';
    } else if (!noBody) {
        for (int i = first; i < d.pointPos; ++i) *w++ = i < n ? d.digits[static_cast<size_t>(i)] : '0';
    }
    if (f.hasPoint) {
        *w++ = '.';
        for (int i = 0; i < f.decimals; ++i) {
            const int idx = d.pointPos + i;
            *w++ = idx >= 0 && idx < n ? d.digits[static_cast<size_t>(idx)] : '0';
        }
    }
    at = static_cast<size_t>(w - out.data());
    out.resize(at);
}

std::string FormatField(const Field& f, const TemplateItem& item) {
    const auto* number = std::get_if<double>(&item);
    if (f.kind == FieldKind::Number) {
        if (number) {
            std::string s;
            AppendNumberField(s, f, *number);
            return s;
        }
        // A text in a numeric field stands right-aligned, in full when too long.
        const std::string& s = std::get<std::string>(item);
        const size_t width = static_cast<size_t>(f.intPos + (f.hasPoint ? 1 : 0) + f.decimals);
        return s.size() > width ? "%" + s : PadLeft(s, width);
    }
    const std::string text = number ? TextOfNumber(*number) : std::get<std::string>(item);
    if (f.kind == FieldKind::FirstChar) return text.empty() ? " " : text.substr(0, 1);
    std::string s = text.substr(0, f.length);
    s.resize(f.length, ' ');
    return s;
}

}  // namespace

std::string NumberText(float value) {
    if (!std::isfinite(value)) return NonFiniteText(static_cast<double>(value));
    const bool negative = value < 0.0f;  // -0 prints as 0
    std::string s(1, negative ? '-' : ' ');
    AppendUnsignedFree(s, value);
    return s;
}

std::string FormatNumber(float value) { return NumberText(value) + " "; }

// Fields take the items in order. Characters that are no field are copied.
// Output stops at the first field left without an item; when the template ends
// and items remain, it starts again from its beginning. A template without any
// field is copied once, whatever the items.
std::string FormatTemplate(std::string_view templ, const std::vector<TemplateItem>& items) {
    std::string out;
    size_t next = 0;
    size_t p = 0;
    bool anyField = false;  // a pass without one has copied the template once
    for (;;) {
        if (p == templ.size()) {
            if (!anyField || next >= items.size()) break;
            p = 0;
        }
        const Field f = ParseField(templ, p);
        if (f.kind == FieldKind::Literal) {
            // No field starts at a character other than these.
            const size_t q = std::min(templ.find_first_of("#.!\\", p + 1), templ.size());
            out.append(templ, p, q - p);
            p = q;
            continue;
        }
        anyField = true;
        if (next >= items.size()) break;
        const TemplateItem& item = items[next++];
        if (const auto* number = std::get_if<double>(&item); number && f.kind == FieldKind::Number) {
            AppendNumberField(out, f, *number);
        } else {
            out += FormatField(f, item);
        }
        p += f.length;
    }
    return out;
}

namespace {

// The character at k in upper case; '\0' past the end.
char UpperAt(const std::string& s, size_t k) {
    if (k >= s.size()) return '\0';
    const char c = s[k];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string WithoutBlanks(std::string_view text) {
    std::string s;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    return s;
}

// A number that starts with "&": "&H" hexadecimal, "&O" or "&" octal, up to
// the first character that is no digit of the base.
double RadixValue(const std::string& s) {
    size_t i = 1;
    unsigned base = 8;
    if (UpperAt(s, i) == 'H') {
        base = 16;
        ++i;
    } else if (UpperAt(s, i) == 'O') {
        ++i;
    }
    std::uint64_t v = 0;
    bool tooBig = false;
    for (; i < s.size(); ++i) {
        const char c = UpperAt(s, i);
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (digit >= base) break;
        v = v * base + digit;
        if (v > 0xFFFFFFFFu) {
            tooBig = true;
            v = 0xFFFFFFFFu;  // keeps the loop from wrapping
        }
    }
    if (tooBig) return std::numeric_limits<double>::infinity();
    if (v <= 0xFFFFu) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// A decimal number as written: sign, digits before and after the point, and
// the exponent after "E" or "D".
struct DecimalParts {
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
    long exp10 = 0;
};

void ScanDigits(const std::string& s, size_t& i, std::string& digits) {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') digits += s[i++];
}

// The exponent after its marker; its magnitude stops growing at 100000.
long ScanExponent(const std::string& s, size_t& i) {
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long exp10 = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (exp10 < 100000) exp10 = exp10 * 10 + (s[i] - '0');
        ++i;
    }
    return negative ? -exp10 : exp10;
}

// False when no digit stands before or after the point.
bool ScanDecimal(const std::string& s, DecimalParts& d) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        d.negative = s[i] == '-';
        ++i;
    }
    ScanDigits(s, i, d.intDigits);
    if (i < s.size() && s[i] == '.') {
        ++i;
        ScanDigits(s, i, d.fracDigits);
    }
    if (d.intDigits.empty() && d.fracDigits.empty()) return false;
    const char marker = UpperAt(s, i);
    if (marker == 'E' || marker == 'D') {
        ++i;
        d.exp10 = ScanExponent(s, i);
    }
    return true;
}

double DecimalValue(const DecimalParts& d) {
    const std::string all = d.intDigits + d.fracDigits;
    const size_t firstDigit = all.find_first_not_of('0');
    if (firstDigit == std::string::npos) return 0.0;

    const std::string number =
        (d.intDigits.empty() ? "0" : d.intDigits) + "." + d.fracDigits + "e" + std::to_string(d.exp10);
    double v = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the first significant digit decides overflow or underflow.
        const long lead = static_cast<long>(d.intDigits.size()) - static_cast<long>(firstDigit) - 1 + d.exp10;
        v = lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (v == 0.0) return 0.0;
    return d.negative ? -v : v;
}

}  // namespace

// "&H" hexadecimal, "&O" or "&" octal: values up to &HFFFF are 16-bit signed
// (&HFFFF = -1), up to &HFFFFFFFF 32-bit signed (&HFFFFFFFF = -1); a larger
// value gives infinity, which overflows when stored. Decimal: an exponent
// beyond the double range gives +-infinity (stored with Single(): Overflow),
// one below it 0.
double NumberValue(std::string_view text) {
    const std::string s = WithoutBlanks(text);
    if (!s.empty() && s[0] == '&') return RadixValue(s);
    DecimalParts d;
    if (!ScanDecimal(s, d)) return 0.0;
    return DecimalValue(d);
}

// Zones start every 14 columns: 1, 15, 29, 43, 57, 71. The next zone is the
// first start strictly after `col`, so a cursor standing at a zone start still
// moves on (PRINT , x prints x at column 15). From column 71 on no zone follows.
int NextPrintZone(int col) {
    constexpr int kZoneWidth = 14;
    constexpr int kLastZone = 71;
    if (col < 1) col = 1;
    const int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    return next > kLastZone ? 0 : next;
}

}  // namespace runtime
