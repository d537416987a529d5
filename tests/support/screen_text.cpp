#include "support/screen_text.h"

#include <cstdio>

#include "runtime/cp437.h"

namespace testing_support {

std::string RowText(const platform::TextScreen& screen, int page, int row) {
    return RowText(screen, page, row, 1, platform::kCols);
}

std::string RowText(const platform::TextScreen& screen, int page, int row, int left, int right) {
    std::string out;
    for (int c = left; c <= right; ++c) runtime::AppendUtf8(out, screen.CellAt(page, row, c).ch);
    return out;
}

std::string RowAttrs(const platform::TextScreen& screen, int page, int row, int left, int right) {
    std::string out;
    char buf[3];
    for (int c = left; c <= right; ++c) {
        std::snprintf(buf, sizeof buf, "%02X", screen.CellAt(page, row, c).attr);
        out += buf;
    }
    return out;
}

std::vector<std::string> Region(const platform::TextScreen& screen, int page, int top, int left, int bottom,
                                int right) {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) rows.push_back(RowText(screen, page, r, left, right));
    return rows;
}

std::vector<std::string> WindowRows(const platform::TextScreen& screen, int page, int top, int left,
                                    int bottom, int right, size_t lines) {
    std::vector<std::string> rows;
    for (size_t i = 0; i + 1 < lines; ++i) {
        std::string row = RowText(screen, page, top + static_cast<int>(i), left, right);
        if (i == 0) row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    if (lines > 0) rows.push_back(RowText(screen, page, bottom, left, right));
    return rows;
}

}  // namespace testing_support
