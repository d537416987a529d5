// The session log: every report the program showed, in order from start-up,
// each part marked with the data file it belongs to. The newest lines are
// kept up to a bound; the cut is counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/printer.h"

namespace report {

enum class LineKind : std::uint8_t {
    Log,     // a line of the work-area log
    Window,  // a line of a result window, frame included
    Mark,    // the start of a data file's part
};

struct KeptLine {
    LineKind kind = LineKind::Log;
    std::string text;  // code page 437
    friend bool operator==(const KeptLine&, const KeptLine&) = default;
};

constexpr std::size_t kDefaultMaxLines = 200000;
constexpr int kLogWidth = 80;

// The lines of a window: its frame with the title placed as on the screen,
// the written interior rows (trailing blank rows left out), and for a row
// written again the earlier texts above the last one.
std::vector<std::string> FramedBlock(std::string_view title, int top, int left, int bottom, int right,
                                     const std::map<int, std::vector<std::string>>& rows);

class SessionLog final : public runtime::Printer {
public:
    explicit SessionLog(std::size_t maxLines = kDefaultMaxLines) : max_(maxLines == 0 ? 1 : maxLines) {}

    // Log text: lines as the work area shows them, broken at 80 columns.
    void Text(std::string_view cp437) override;
    void EndLine() override;
    void NextZone() override;

    void OpenWindow(std::string_view title, int top, int left, int bottom, int right) override;
    void At(int row, int col, std::string_view cp437) override;
    void ReuseRow(int row) override;
    void CloseWindow() override;

    // Starts the part of a data file.
    void MarkFile(std::string_view path, int count);
    [[nodiscard]] const std::string& FilePath() const { return path_; }
    [[nodiscard]] int FileCount() const { return count_; }

    // Lines ever added; a position that stays valid across the cut.
    [[nodiscard]] std::uint64_t Position() const { return dropped_ + lines_.size(); }
    [[nodiscard]] std::uint64_t Dropped() const { return dropped_; }
    [[nodiscard]] const std::deque<KeptLine>& Lines() const { return lines_; }
    // The log line being written, not ended yet.
    [[nodiscard]] const std::string& Pending() const { return current_; }
    // The kept lines from `position` on, the pending log line included.
    [[nodiscard]] std::vector<KeptLine> Since(std::uint64_t position) const;
    // Grows with every change, for viewers that redraw only on change.
    [[nodiscard]] std::uint64_t Generation() const { return generation_; }

private:
    struct Window {
        std::string title;
        int top = 0, left = 0, bottom = 0, right = 0;
        std::map<int, std::vector<std::string>> rows;  // the last text of a row is the one shown
        int row = 0, col = 0;
    };

    void Push(LineKind kind, std::string text);
    void Put(std::string_view cp437);

    std::size_t max_;
    std::deque<KeptLine> lines_;
    std::uint64_t dropped_ = 0;
    std::uint64_t generation_ = 0;
    std::string current_;
    bool open_ = false;
    Window window_;
    std::string path_;
    int count_ = 0;
};

}  // namespace report
