// Screen dumps for tests: rows as UTF-8 text and as attribute hex digits.
#pragma once

#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace testing_support {

// The 80 characters of a row of a page, as UTF-8.
std::string RowText(const platform::TextScreen& screen, int page, int row);
// Characters of columns left..right of a row, as UTF-8.
std::string RowText(const platform::TextScreen& screen, int page, int row, int left, int right);
// Two hex digits per cell of columns left..right.
std::string RowAttrs(const platform::TextScreen& screen, int page, int row, int left = 1, int right = 80);
// A box of text rows, top..bottom by left..right.
std::vector<std::string> Region(const platform::TextScreen& screen, int page, int top, int left, int bottom,
                                int right);

// What a kept window block of `lines` lines should read on the screen: rows
// top.. of the window for all but its last line, which is the bottom frame.
std::vector<std::string> WindowRows(const platform::TextScreen& screen, int page, int top, int left,
                                    int bottom, int right, size_t lines);

}  // namespace testing_support
