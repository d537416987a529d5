#include "shell/dispatcher.h"

#include "analysis/auto_execute.h"
#include "analysis/confidence_command.h"
#include "analysis/optimization_command.h"
#include "analysis/return_period_command.h"
#include "charts/chart_commands.h"
#include "charts/probability_chart.h"
#include "data/report_delivery.h"
#include "shell/exit.h"
#include "stats/chi_square_command.h"
#include "stats/class_table_command.h"
#include "stats/fit_commands.h"
#include "stats/ks_command.h"
#include "stats/statistics_command.h"
#include "ui/menu.h"

namespace shell {

using ui::Entry;

data::ClassFileHooks ClassFileHooks() {
    data::ClassFileHooks hooks;
    hooks.GroupedStatistics = [](data::AppContext& ctx, float width) {
        stats::ClassFileStatistics(ctx, width);
    };
    hooks.ShowClassStatistics = [](data::AppContext& ctx) {
        stats::StatisticsWindow(ctx, 8, 22, ctx.state.ClassStats, "Class");
    };
    return hooks;
}

namespace {

// The work area at WorkRow, WorkCol in 7 on 0, for a report into the log.
void EnterLog(data::AppContext& ctx) {
    auto& s = ctx.con.Screen();
    s.View(2, 23);
    s.Color(7, 0);
    s.Locate(ctx.state.WorkRow, ctx.state.WorkCol);
}

void LeaveLog(data::AppContext& ctx) {
    auto& s = ctx.con.Screen();
    ctx.state.WorkRow = static_cast<std::int16_t>(s.Row());
    ctx.state.WorkCol = static_cast<std::int16_t>(s.Col());
}

}  // namespace

void PrintClassTableIntoLog(data::AppContext& ctx) {
    EnterLog(ctx);
    stats::PrintClassTableReport(ctx, ctx.Out());
    LeaveLog(ctx);
}

void PrintFitIntoLog(data::AppContext& ctx, int k) {
    EnterLog(ctx);
    stats::PrintFitReport(ctx, ctx.Out(), k);
    LeaveLog(ctx);
}

void ShowLoadedFile(data::AppContext& ctx) {
    auto& st = ctx.state;
    auto& s = ctx.con.Screen();
    if (!st.Steps.LoadPending()) return;
    s.View(2, 23);
    s.Color(7, 0);
    if (st.WorkRow == 2 && st.WorkCol == 1) s.Cls();
    data::DrawStatusLine(ctx, false);
    if (st.Kind == data::DataKind::Class) PrintClassTableIntoLog(ctx);
}

namespace {

std::string Dispatch(data::AppContext& ctx, int menu, int item) {
    switch (menu * 10 + item) {
        case 11:
            return data::LoadDataFile(ctx, ClassFileHooks());
        case 12:
            return DosShell(ctx);
        case 13:
            return ConfirmExit(ctx);
        case 14:
            return data::SaveLogCommand(ctx);
        case 15:
            return data::PrintLogCommand(ctx);
        case 31:
            return stats::StatisticsCommand(ctx);
        case 32:
            return stats::ClassTableCommand(ctx);
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
            return stats::RunFit(ctx, item);
        case 51:
            return stats::ChiSquareTest(ctx);
        case 52:
            return stats::KsTest(ctx);
        case 61:
            return charts::FrequencyChart(ctx);
        case 62:
            return charts::CumulativeChart(ctx);
        case 63:
            return charts::ProbabilityPlot(ctx);
        case 71:
            return analysis::AutoExecute(ctx);
        case 72:
            return analysis::ReturnPeriodAnalysis(ctx);
        case 73:
            return analysis::OptimizationAnalysis(ctx);
        case 74:
            return analysis::ConfidenceLimitsCommand(ctx);
        default:
            return "";
    }
}

void ShowResults(data::AppContext& ctx) {
    auto& st = ctx.state;
    auto& s = ctx.con.Screen();
    switch (st.Steps.Last()) {
        case data::Step::Load:
            ShowLoadedFile(ctx);
            st.Steps.SetLoadPending(false);
            st.Steps.ClearAnalysis();
            s.View(2, 23);
            break;
        case data::Step::ClassTable:
            if (st.Steps.ClassTablePending()) {
                data::DrawStatusLine(ctx, true);
                PrintClassTableIntoLog(ctx);
            }
            st.Steps.SetClassTablePending(false);
            break;
        case data::Step::Fit: {
            PrintFitIntoLog(ctx, st.Steps.FitPending());
            st.Steps.SetFitPending(0);
            auto& md = ctx.cfg.menu.MenuDisabled;
            if (md[static_cast<size_t>(Entry(5, 0))] != 0) {
                md[static_cast<size_t>(Entry(2, 0))] = 0;
                md[static_cast<size_t>(Entry(5, 0))] = 0;
                md[static_cast<size_t>(Entry(6, 0))] = 0;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// A run-time error that a command does not trap itself ends that command
// through the error trap; the program goes on with the menu.
std::string RunCommand(data::AppContext& ctx, int menu, int item) {
    std::string result;
    ctx.trap.Run([&] { result = Dispatch(ctx, menu, item); });
    return result;
}

void ShowPendingResults(data::AppContext& ctx) {
    ctx.trap.Run([&] { ShowResults(ctx); });
}

}  // namespace shell
