#include "report/session_log.h"

#include <algorithm>
#include <cmath>

#include "runtime/num.h"
#include "runtime/number_format.h"

namespace report {

namespace {

// Code page 437 single-line frame characters.
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';

// Writes text into a row string at 0-based offset `at`, padding with blanks.
void Overlay(std::string& row, std::size_t at, std::string_view text) {
    if (row.size() < at + text.size()) row.resize(at + text.size(), ' ');
    row.replace(at, text.size(), text);
}

std::string Blank(std::string_view row) {
    const auto end = row.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(row.substr(0, end + 1));
}

}  // namespace

std::vector<std::string> FramedBlock(std::string_view title, int top, int left, int bottom, int right,
                                     const std::map<int, std::vector<std::string>>& rows) {
    const auto inner = static_cast<std::size_t>(std::max(0, right - left - 1));
    std::string head = std::string(1, kTopLeft) + std::string(inner, kHorizontal) + kTopRight;
    // The title sits where the screen puts it.
    const double offset = (right - left - static_cast<int>(title.size()) + 1) / 2.0;
    const long at = std::lround(runtime::RoundHalfEven(offset));
    if (at >= 0) Overlay(head, static_cast<std::size_t>(at), title);
    std::vector<std::string> out{Blank(head)};
    int last = top;
    for (const auto& [row, texts] : rows)
        if (row > top && row < bottom && !texts.empty() && !Blank(texts.back()).empty()) last = row;
    for (int r = top + 1; r <= last; ++r) {
        const auto it = rows.find(r);
        const std::vector<std::string> none{std::string()};
        for (const auto& text : it == rows.end() || it->second.empty() ? none : it->second) {
            std::string line = std::string(1, kVertical) + text;
            if (line.size() < inner + 1) line.resize(inner + 1, ' ');
            out.push_back(line + kVertical);
        }
    }
    out.push_back(std::string(1, kBottomLeft) + std::string(inner, kHorizontal) + kBottomRight);
    return out;
}

void SessionLog::Push(LineKind kind, std::string text) {
    lines_.push_back({kind, std::move(text)});
    while (lines_.size() > max_) {
        lines_.pop_front();
        ++dropped_;
    }
    ++generation_;
}

void SessionLog::Put(std::string_view cp437) {
    const auto width = static_cast<std::size_t>(kLogWidth);
    while (!cp437.empty()) {
        if (current_.size() == width) Push(LineKind::Log, std::move(current_)), current_.clear();
        const std::size_t n =
            current_.size() > width ? cp437.size() : std::min(cp437.size(), width - current_.size());
        current_.append(cp437.substr(0, n));
        cp437.remove_prefix(n);
    }
    ++generation_;
}

void SessionLog::Text(std::string_view cp437) {
    if (open_) {
        At(window_.row, window_.col, cp437);
        return;
    }
    Put(cp437);
}

void SessionLog::EndLine() {
    if (open_) {
        ++window_.row;
        window_.col = window_.left + 1;
        return;
    }
    Push(LineKind::Log, std::move(current_));
    current_.clear();
}

void SessionLog::NextZone() {
    if (open_) return;
    const int col = static_cast<int>(current_.size()) + 1;
    const int next = runtime::NextPrintZone(col);
    if (next == 0) {
        EndLine();
        return;
    }
    Put(std::string(static_cast<std::size_t>(next - col), ' '));
}

void SessionLog::OpenWindow(std::string_view title, int top, int left, int bottom, int right) {
    if (open_) CloseWindow();
    open_ = true;
    window_ = Window{std::string(title), top, left, bottom, right, {}, top + 1, left + 1};
}

void SessionLog::At(int row, int col, std::string_view cp437) {
    if (!open_) return;
    auto& texts = window_.rows[row];
    if (texts.empty()) texts.emplace_back();
    const int offset = col - window_.left - 1;
    if (offset >= 0) Overlay(texts.back(), static_cast<std::size_t>(offset), cp437);
    window_.row = row;
    window_.col = col + static_cast<int>(cp437.size());
}

void SessionLog::ReuseRow(int row) {
    if (!open_) return;
    auto it = window_.rows.find(row);
    if (it != window_.rows.end() && !it->second.empty() && !Blank(it->second.back()).empty())
        it->second.emplace_back();
}

void SessionLog::CloseWindow() {
    if (!open_) return;
    open_ = false;
    for (auto& line :
         FramedBlock(window_.title, window_.top, window_.left, window_.bottom, window_.right, window_.rows))
        Push(LineKind::Window, std::move(line));
    window_ = Window{};
}

void SessionLog::MarkFile(std::string_view path, int count) {
    path_ = path;
    count_ = count;
    Push(LineKind::Mark,
         "Data file " + path_ + "," + runtime::FormatNumber(static_cast<float>(count)) + "values");
}

std::vector<KeptLine> SessionLog::Since(std::uint64_t position) const {
    std::vector<KeptLine> out;
    const std::uint64_t first = position < dropped_ ? 0 : position - dropped_;
    for (auto i = static_cast<std::size_t>(first); i < lines_.size(); ++i) out.push_back(lines_[i]);
    if (!current_.empty()) out.push_back({LineKind::Log, current_});
    return out;
}

}  // namespace report
