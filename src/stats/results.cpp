#include "stats/results.h"

#include "data/commands.h"
#include "stats/class_table_command.h"
#include "stats/fit_commands.h"
#include "stats/statistics_command.h"

namespace stats {

namespace {

// The work area at WorkRow, WorkCol in 7 on 0, for a report into the log.
void EnterLog(data::AppContext& ctx) {
    auto& s = ctx.con.Screen();
    s.View(2, 23);
    s.Color(7, 0);
    s.Locate(ctx.state.WorkRow, ctx.state.WorkCol);
    ctx.reports.SetLogOpen(true);
}

void LeaveLog(data::AppContext& ctx) {
    auto& s = ctx.con.Screen();
    ctx.state.WorkRow = static_cast<std::int16_t>(s.Row());
    ctx.state.WorkCol = static_cast<std::int16_t>(s.Col());
    ctx.reports.SetLogOpen(false);
}

}  // namespace

data::ClassFileHooks ClassFileHooks() {
    data::ClassFileHooks hooks;
    hooks.GroupedStatistics = [](data::AppContext& ctx, float width) { ClassFileStatistics(ctx, width); };
    hooks.ShowClassStatistics = [](data::AppContext& ctx) {
        StatisticsWindow(ctx, 8, 22, ctx.state.ClassStats, "Class");
    };
    return hooks;
}

void PrintClassTableIntoLog(data::AppContext& ctx) {
    EnterLog(ctx);
    PrintClassTableReport(ctx, ctx.Out());
    LeaveLog(ctx);
}

void PrintFitIntoLog(data::AppContext& ctx, int k) {
    EnterLog(ctx);
    PrintFitReport(ctx, ctx.Out(), k);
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

void ShowClassTableResult(data::AppContext& ctx) {
    auto& st = ctx.state;
    if (st.Steps.ClassTablePending()) {
        data::DrawStatusLine(ctx, true);
        PrintClassTableIntoLog(ctx);
    }
    st.Steps.SetClassTablePending(false);
}

void ShowFitResult(data::AppContext& ctx) {
    auto& st = ctx.state;
    if (st.Steps.FitPending() != 0) PrintFitIntoLog(ctx, st.Steps.FitPending());
    st.Steps.SetFitPending(0);
    data::ApplyMilestone(ctx, st.AutoRun ? data::Milestone::FitShownInRun : data::Milestone::FitShown);
}

void ShowPendingResults(data::AppContext& ctx) {
    auto& st = ctx.state;
    switch (st.Steps.Last()) {
        case data::Step::Load:
            ShowLoadedFile(ctx);
            st.Steps.SetLoadPending(false);
            st.Steps.ClearAnalysis();
            ctx.con.Screen().View(2, 23);
            break;
        case data::Step::ClassTable:
            ShowClassTableResult(ctx);
            break;
        case data::Step::Fit:
            ShowFitResult(ctx);
            break;
        default:
            break;
    }
}

}  // namespace stats
