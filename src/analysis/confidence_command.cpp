#include "analysis/confidence_command.h"

#include <algorithm>
#include <string_view>

#include "analysis/return_period_command.h"
#include "platform/keys.h"
#include "platform/line_input.h"
#include "runtime/cp437.h"
#include "runtime/number_format.h"
#include "stats/core/distribution.h"
#include "ui/primitives.h"

namespace analysis {

using runtime::FormatNumber;
using runtime::FormatTemplate;

namespace {

constexpr std::string_view kNoValue = "     ---   ";
constexpr std::string_view kCellTemplate = " #######.##";
constexpr std::string_view kBulletinTitle = "Bull. 17B ";
constexpr int kLabelCol = 2;
constexpr int kTableTop = 6;
constexpr int kBlocksPerPage = 4;
constexpr int kMessageRow = 18;
// The typed entry is read inside the frame at (19, 28)-(21, 60).
constexpr int kInputLength = 31;
constexpr float kDefaultLevel = 0.9f;

// Column c (1..6) takes the colour of its distribution.
int ColumnDistribution(int c) { return c == kLimitColumns ? 5 : c; }

std::string Cell(const std::optional<double>& v) {
    return v ? CellText(kCellTemplate, static_cast<float>(*v)) : std::string(kNoValue);
}

void Fore(data::AppContext& ctx) {
    ctx.trap.Run([&] { ctx.con.Screen().Color(ctx.cfg.colors.MenuFore, ctx.cfg.colors.MenuBack); });
}

// Blanks row r inside the window's frame.
void BlankRow(data::AppContext& ctx, int r) {
    PrintAt(ctx, r, 1, runtime::Cp437("│") + std::string(78, ' ') + runtime::Cp437("│"));
}

void PrintBlock(runtime::Printer& out, const data::AnalysisState& st, const PeriodBlock& b, int top) {
    for (int row = 0; row < 3; ++row) {
        out.SetInk(runtime::Ink::Normal);
        out.At(top + row, kLabelCol, b.labels[static_cast<size_t>(row)]);
        for (int c = 1; c <= kLimitColumns; ++c) {
            out.SetInk(ColumnInk(st, ColumnDistribution(c)));
            out.Text(b.cells[static_cast<size_t>(row)][static_cast<size_t>(c - 1)]);
        }
    }
}

// Rows 5 to 17: the level line and the blocks of one page (or of the typed
// period), each row written again over what it showed.
void PrintPage(runtime::Printer& out, const data::AnalysisState& st, const ConfidenceReport& report, int page,
               const PeriodBlock* typed) {
    out.SetInk(runtime::Ink::Normal);
    for (int r = 5; r < kTableTop + 3 * kBlocksPerPage; ++r) {
        out.At(r, kLabelCol, std::string(78, ' '));
    }
    out.At(5, kLabelCol, "Confidence level =" + FormatNumber(static_cast<float>(report.level)));
    if (typed != nullptr) {
        out.At(5, 40, "Return period " + FormatTemplate("#######.# Years", typed->T));
        PrintBlock(out, st, *typed, kTableTop);
    } else {
        const int pages = static_cast<int>((report.blocks.size() + kBlocksPerPage - 1) / kBlocksPerPage);
        out.At(5, 68, "Page " + std::to_string(page + 1) + " of " + std::to_string(pages));
        for (int i = 0; i < kBlocksPerPage; ++i) {
            const size_t b = static_cast<size_t>(page * kBlocksPerPage + i);
            if (b < report.blocks.size()) PrintBlock(out, st, report.blocks[b], kTableTop + 3 * i);
        }
    }
    out.SetInk(runtime::Ink::Normal);
}

void PrintHeading(runtime::Printer& out, const data::AnalysisState& st, const ConfidenceReport& report) {
    out.SetInk(runtime::Ink::Normal);
    out.At(4, kLabelCol, " Return T ");
    for (int c = 1; c <= kLimitColumns; ++c) {
        out.SetInk(ColumnInk(st, ColumnDistribution(c)));
        out.Text(" " + report.titles[static_cast<size_t>(c - 1)]);
    }
}

// The typed text of the field at (20, 29), after the prompt in its frame.
std::string ReadField(data::AppContext& ctx, std::string_view prompt,
                      const std::function<void(const std::string&)>& otherKey) {
    Fore(ctx);
    ctx.trap.Run([&] { ui::DrawBox(ctx.con, 19, 28, 21, 60); });
    PrintAt(ctx, 20, 5, prompt);
    ctx.trap.Run([&] { ctx.con.Screen().Locate(20, 29); });
    std::string text = platform::LineInput(ctx.con, kInputLength, otherKey);
    BlankRow(ctx, kMessageRow);
    return text;
}

// The level typed by the user; the default for an empty line.
float AskLevel(data::AppContext& ctx) {
    ui::ShowHint(ctx.con, " Please input confidence level (0 to 1) ......             <Enter=.9> ");
    for (;;) {
        const std::string text = ReadField(ctx, " Confidence Level    : ", {});
        if (text.empty()) return kDefaultLevel;
        float c = 0;
        ctx.trap.Run([&] { c = runtime::Single(runtime::NumberValue(text)); });
        if (c > 0 && c < 1) return c;
        Fore(ctx);
        PrintAt(ctx, kMessageRow, 5,
                "Error! The confidence level must lie between 0 and 1, not" + FormatNumber(c));
    }
}

}  // namespace

PeriodBlock BuildPeriodBlock(float t, const Moments& m, int n, double z, std::string label) {
    PeriodBlock b;
    b.T = t;
    b.labels = {std::move(label), "   Lower  ", "   Upper  "};
    for (int c = 1; c <= kLimitColumns; ++c) {
        const auto l = c == kLimitColumns ? Bulletin17BLimit(t, m, n, z) : KiteLimit(c, t, m, n, z);
        const auto i = static_cast<size_t>(c - 1);
        b.cells[0][i] = Cell(l ? std::optional(l->estimate) : std::nullopt);
        b.cells[1][i] = Cell(l ? std::optional(l->lower) : std::nullopt);
        b.cells[2][i] = Cell(l ? std::optional(l->upper) : std::nullopt);
    }
    return b;
}

ConfidenceReport BuildConfidenceReport(const Moments& m, int n, double c) {
    ConfidenceReport r;
    r.level = c;
    for (int k = 1; k <= stats::kDistributionCount; ++k)
        r.titles[static_cast<size_t>(k - 1)] = kShortTitles[static_cast<size_t>(k)];
    r.titles[kLimitColumns - 1] = kBulletinTitle;
    r.heading = " Return T ";
    for (const std::string& t : r.titles) r.heading += " " + t;
    const auto z = ConfidenceDeviate(c);
    if (!z) return r;
    for (const float t : kConfidencePeriods)
        r.blocks.push_back(BuildPeriodBlock(t, m, n, *z, FormatTemplate("#### Years", t)));
    r.limits = ConfidenceTable(m, n, c, kConfidencePeriods);
    return r;
}

std::vector<std::string> ConfidenceReportLines(const ConfidenceReport& report) {
    std::vector<std::string> lines;
    lines.push_back(" Confidence Limits, level" + FormatNumber(static_cast<float>(report.level)) +
                    "(Kite; Bulletin 17B for Log-Pearson Type III)");
    lines.push_back(report.heading);
    for (const PeriodBlock& b : report.blocks)
        for (size_t row = 0; row < 3; ++row) {
            std::string line = b.labels[row];
            for (const std::string& cell : b.cells[row]) line += cell;
            lines.push_back(line);
        }
    return lines;
}

namespace {

// The window as the session log keeps it: the heading, the level, every
// standard period and then each period typed, one block after another, not
// the rows as the pages overwrote them.
void KeepWindow(runtime::Printer& log, const data::AnalysisState& st, const ConfidenceReport& report,
                const std::vector<PeriodBlock>& typed) {
    const int rows = 2 + 3 * static_cast<int>(report.blocks.size()) + 4 * static_cast<int>(typed.size());
    log.OpenWindow(" Confidence Limits ", 3, 1, 4 + rows, 80);
    PrintHeading(log, st, report);
    log.SetInk(runtime::Ink::Normal);
    log.At(5, kLabelCol, "Confidence level =" + FormatNumber(static_cast<float>(report.level)));
    int row = kTableTop;
    for (const PeriodBlock& b : report.blocks) {
        PrintBlock(log, st, b, row);
        row += 3;
    }
    for (const PeriodBlock& b : typed) {
        log.SetInk(runtime::Ink::Normal);
        log.At(row, 40, "Return period " + FormatTemplate("#######.# Years", b.T));
        PrintBlock(log, st, b, row + 1);
        row += 4;
    }
    log.CloseWindow();
}

}  // namespace

data::CommandResult ConfidenceLimitsCommand(data::AppContext& ctx) {
    const auto& st = ctx.state;
    auto& out = ctx.reports.Screen();
    std::vector<PeriodBlock> kept;
    const Moments m = StateMoments(st);
    const int n = data::ObservationCount(st);
    // The window and its heading stand while the level is asked.
    ConfidenceReport report = BuildConfidenceReport(m, n, kDefaultLevel);
    out.OpenWindow(" Confidence Limits ", 3, 1, 22, 80);
    PrintHeading(out, st, report);
    if (!st.AutoRun) report = BuildConfidenceReport(m, n, AskLevel(ctx));

    const int pages = static_cast<int>((report.blocks.size() + kBlocksPerPage - 1) / kBlocksPerPage);
    int page = 0;
    std::optional<PeriodBlock> typed;
    PrintPage(out, st, report, page, nullptr);
    if (st.AutoRun) {
        out.CloseWindow();
        KeepWindow(ctx.reports.Session(), st, report, kept);
        return data::CommandResult::Nothing();
    }

    const double z = ConfidenceDeviate(report.level).value_or(0);
    const auto turn = [&](const std::string& key) {
        const int before = typed ? -1 : page;
        if (key == platform::keys::kPageDown) {
            if (!typed) page = std::min(page + 1, pages - 1);
        } else if (key == platform::keys::kPageUp) {
            if (!typed) page = std::max(page - 1, 0);
        } else {
            return;
        }
        typed.reset();
        if (page != before) PrintPage(out, st, report, page, nullptr);
    };
    ui::ShowHint(ctx.con, " Please input number of year ......   <PgDn/PgUp=Page>    <Enter=Cancel> ");
    for (;;) {
        const std::string text = ReadField(ctx, " Other Return Period : ", turn);
        if (text.empty()) break;
        float t = 0;
        ctx.trap.Run([&] { t = runtime::Single(runtime::NumberValue(text)); });
        if (t > 1 && t < 10000000) {
            typed = BuildPeriodBlock(t, m, n, z, " Estimate ");
            kept.push_back(*typed);
            PrintPage(out, st, report, page, &*typed);
        } else {
            out.SetInk(runtime::Ink::Normal);
            out.At(kMessageRow, 5, "Error! You input year of Return Period is " + FormatNumber(t));
        }
    }
    out.CloseWindow();
    KeepWindow(ctx.reports.Session(), st, report, kept);
    return data::CommandResult::Nothing();
}

}  // namespace analysis
