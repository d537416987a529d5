// Number formats: the free format of printed numbers, report templates, and
// NumberValue, the conversion of every number read from a file or typed in.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace runtime {

// A single printed on its own: a leading blank (or "-"), the shortest form with
// at most 7 significant digits (.9 without a zero before the point, an exponent
// form for very large and very small magnitudes) and one trailing blank.
// FormatNumber(30) is " 30 ", FormatNumber(-0.5f) is "-.5 ". Fixed notation
// from 1E-4 up to 9999999 when the fraction needs at most 7 digits (.0001,
// .001234); otherwise "1.234568E+07", "1E-05", "3.333333E-03".
[[nodiscard]] std::string FormatNumber(float value);

// The text form used inside joined texts: like FormatNumber without the trailing blank.
[[nodiscard]] std::string NumberText(float value);

// One value for a report template: a number or a text.
using TemplateItem = std::variant<double, std::string>;

// Formats items through a report template: runs of "#" with an optional "."
// are numeric fields (rounded to the decimals given; the minus sign takes a
// digit position; a number too wide is printed in full behind "%"), "!" takes
// the first character of a text, "\  \" is a text field as wide as the two
// backslashes and the blanks between them; other characters stand as they are.
// The template is reused from its start when more items follow; output stops
// at the first field left without an item. Halves round away from zero, on
// the value's 7 significant digits for a single (16 for other doubles).
[[nodiscard]] std::string FormatTemplate(std::string_view templ, const std::vector<TemplateItem>& items);

// One number through a template: FormatTemplate("###.##", 2.5) is "  2.50".
// (A template, so that FormatTemplate(t, {}) still means "no items".)
template <class T>
requires std::is_arithmetic_v<T>
[[nodiscard]] std::string FormatTemplate(std::string_view templ, T value) {
    return FormatTemplate(templ, std::vector<TemplateItem>(1, TemplateItem(static_cast<double>(value))));
}

// Blanks, tabs and line feeds are ignored; "&H" starts a hexadecimal number,
// "&O" or a lone "&" an octal one; otherwise a decimal number with optional
// sign, fraction and exponent (E or D). Reading stops at the first character
// that does not fit; a text without a number gives 0. Up to &HFFFF the value
// is 16-bit signed (&HFFFF = -1), up to &HFFFFFFFF 32-bit signed; beyond that,
// and for a decimal exponent beyond the double range, the result is +-infinity,
// which Single() reports as Overflow.
[[nodiscard]] double NumberValue(std::string_view text);

// The column (1, 15, 29, 43, 57, 71) of the print zone after column `col`,
// or 0 when no zone follows on this row: a cursor standing at a zone start
// still moves on, and from column 71 on no zone follows.
[[nodiscard]] int NextPrintZone(int col);

}  // namespace runtime
