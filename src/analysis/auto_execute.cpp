#include "analysis/auto_execute.h"

#include "analysis/optimization_command.h"
#include "analysis/return_period_command.h"
#include "data/loader.h"
#include "data/report_delivery.h"
#include "shell/dispatcher.h"
#include "stats/chi_square_command.h"
#include "stats/class_table_command.h"
#include "stats/core/distribution.h"
#include "stats/fit_commands.h"
#include "stats/ks_command.h"
#include "stats/statistics_command.h"
#include "ui/clock.h"
#include "ui/menu.h"
#include "ui/primitives.h"

namespace analysis {

using ui::CheckItem;
using ui::Entry;
using ui::kTicked;
using ui::kUnavailable;
using ui::kUnticked;

namespace {

constexpr const char* kRunningHint = " Now, auto executing to analysis optimization. Please waitting ...";

// The log on page 7 to the visible page, and back.
void RestoreLog(data::AppContext& ctx) {
    ctx.con.Screen().CopyPage(7, 0);
    ui::ShowClock(ctx.con, ctx.cfg.colors);
}

void SaveLog(data::AppContext& ctx) {
    ui::ShowClock(ctx.con, ctx.cfg.colors);
    ctx.con.Screen().CopyPage(0, 7);
}

}  // namespace

std::vector<CheckItem> AutoExecuteItems(const data::AppContext& ctx) {
    const auto& menu = ctx.cfg.menu;
    const bool classFile = ctx.state.Kind == data::DataKind::Class;
    auto fromMenu = [&](int m, int item, int row, int col, std::int16_t state) {
        const auto e = static_cast<size_t>(Entry(m, item));
        return CheckItem{menu.MenuText[e], menu.HotKeys[e], row, col, state};
    };
    std::vector<CheckItem> items;
    for (int k = 1; k <= stats::kDistributionCount; ++k) items.push_back(fromMenu(4, k, 7 + k, 20, kTicked));
    items.push_back(fromMenu(5, 1, 14, 20, kTicked));
    items.push_back(fromMenu(5, 2, 14, 40, classFile ? kUnavailable : kTicked));
    items.push_back({"Analysis of Return Period", {1, 'A'}, 15, 16, kTicked});
    items.push_back({" Printer ", {3, 'r'}, 16, 30, kUnticked});
    items.push_back({" File ", {2, 'F'}, 16, 50, kUnticked});
    items.push_back({"Optimization of Distribution", {7, 'z'}, 17, 16, classFile ? kUnavailable : kTicked});
    items.push_back({" OK ", {2, 'O'}, 20, 39, kUnticked});
    return items;
}

std::string AutoExecute(data::AppContext& ctx, const StepObserver& afterStep) {
    auto& st = ctx.state;
    auto& md = ctx.cfg.menu.MenuDisabled;
    auto& s = ctx.con.Screen();
    auto done = [&](std::string_view step) {
        if (afterStep) afterStep(step);
    };

    ui::ShowHint(ctx.con, " <OK=Run> <SpaceBar=Select> <Enter=OK> <Arrow=Next Item>   <Esc=Cancel>");
    ctx.trap.Run([&] { s.Color(ctx.cfg.colors.MenuFore, ctx.cfg.colors.MenuBack); });
    ctx.trap.Run(
        [&] { ui::DrawTitledBox(ctx.con, " Auto Execute to Analysis Optimization ", 5, 11, 22, 70); });
    std::vector<CheckItem> items = AutoExecuteItems(ctx);
    PrintAt(ctx, 7, 15, " Distribution ");
    PrintAt(ctx, 13, 15, " Test ");
    PrintAt(ctx, 16, 15, " Print to ");
    ctx.trap.Run([&] { ui::DrawBox(ctx.con, 19, 37, 21, 44); });
    if (st.Startup != data::StartupRun::AutoExecute) {
        if (ui::CheckList(ctx.con, ctx.cfg.colors, items, kAutoOk) != kAutoOk) return "";
    }
    auto ticked = [&](int entry) { return items[static_cast<size_t>(entry - 1)].state == kTicked; };
    done("list");
    const std::uint64_t runStart = ctx.reports.Session().Position();

    st.AutoRun = true;
    ui::ShowHint(ctx.con, kRunningHint);

    if (st.Kind != data::DataKind::Class) {
        RestoreLog(ctx);
        (void)stats::StatisticsCommand(ctx);
        done("statistics");
        (void)stats::ClassTableCommand(ctx);
        // The log without the command's " Number of Class " window, which
        // would otherwise be saved into it.
        RestoreLog(ctx);
        if (st.Steps.ClassTablePending()) {
            data::DrawStatusLine(ctx, true);
            shell::PrintClassTableIntoLog(ctx);
        }
        st.Steps.SetClassTablePending(false);
        SaveLog(ctx);
        done("class table");
    }

    static constexpr const char* kFitSteps[] = {"", "Normal", "Log-Normal", "EV I", "PT III", "Log-PT III"};
    for (int k = 1; k <= stats::kDistributionCount; ++k) {
        if (!ticked(k)) continue;
        RestoreLog(ctx);
        (void)stats::RunFit(ctx, k);
        // A refused fit leaves nothing to print.
        if (st.Steps.FitPending() != 0) shell::PrintFitIntoLog(ctx, st.Steps.FitPending());
        st.Steps.SetFitPending(0);
        ui::ShowHint(ctx.con, kRunningHint);
        if (md[static_cast<size_t>(Entry(5, 0))] != 0) {
            md[static_cast<size_t>(Entry(5, 0))] = 0;
            md[static_cast<size_t>(Entry(6, 0))] = 0;
        }
        SaveLog(ctx);
        done(kFitSteps[k]);
    }

    if (ticked(kAutoChiSquare)) {
        RestoreLog(ctx);
        (void)stats::ChiSquareTest(ctx);
        done("chi-square");
    }
    if (ticked(kAutoKs)) {
        RestoreLog(ctx);
        (void)stats::KsTest(ctx);
        done("K-S");
    }
    if (ticked(kAutoReturnPeriod)) {
        RestoreLog(ctx);
        (void)ReturnPeriodAnalysis(ctx);
        done("return periods");
    }
    if (ticked(kAutoOptimization)) {
        RestoreLog(ctx);
        (void)OptimizationAnalysis(ctx);
        done("optimization");
    }

    st.AutoRun = false;
    // What the run showed goes where the list asks; a /A start-up with
    // ReportDir= set writes it there.
    const bool toFile = ticked(kAutoFile) ||
                        (st.Startup == data::StartupRun::AutoExecute && !data::ReportDirectory(ctx).empty());
    std::vector<std::string> notes;
    if (toFile || ticked(kAutoPrinter)) {
        const auto lines = ctx.reports.Session().Since(runStart);
        std::string note;
        if (toFile && data::SaveReport(ctx, lines, 0, &note)) notes.push_back("Report written to " + note);
        if (ticked(kAutoPrinter) && data::PrintReport(ctx, lines, 0, &note)) notes.push_back(note);
    }
    ui::DrawMenuBar(ctx.con, ctx.cfg, &ctx.trap);
    ui::ShowClock(ctx.con, ctx.cfg.colors);
    ui::ShowHint(ctx.con, std::string(40, ' ') + " Please press anykey to continue ...... ");
    if (!notes.empty()) data::ShowReportNotice(ctx, " Reports ", notes);
    done("end");
    (void)ui::WaitKey(ctx.con);
    RestoreLog(ctx);
    return "";
}

}  // namespace analysis
