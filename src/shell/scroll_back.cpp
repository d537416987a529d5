#include "shell/scroll_back.h"

#include <algorithm>

#include "platform/keys.h"
#include "ui/clock.h"
#include "ui/primitives.h"

namespace shell {

namespace keys = platform::keys;

namespace {

constexpr int kSavePage = 6;

}  // namespace

ScrollBack::ScrollBack(data::AppContext& ctx) : ctx_(ctx) {
    const auto& log = ctx.reports.Session();
    owned_.reserve(2);
    if (log.Dropped() > 0) {
        owned_.push_back("[" + std::to_string(log.Dropped()) + " earlier lines are no longer kept]");
        lines_.push_back({&owned_.back(), report::LineKind::Mark});
    }
    for (const auto& line : log.Lines()) lines_.push_back({&line.text, line.kind});
    if (!log.Pending().empty()) lines_.push_back({&log.Pending(), report::LineKind::Log});
    top_ = Bottom();
}

bool ScrollBack::Opens(const std::string& key) {
    return key == keys::kPageUp || key == keys::kHome || key == keys::kWheelUp;
}

void ScrollBack::Scroll(int lines) { top_ = std::clamp(top_ + lines, 0, Bottom()); }

bool ScrollBack::HandsOn(const std::string& key) const {
    const auto& menu = ctx_.cfg.menu;
    const int count = std::min(menu.MenuCount(), ui::kMaxMainItems);
    for (int i = 1; i <= count; ++i)
        if (menu.MenuKeyCode[static_cast<size_t>(ui::Entry(i, 0))] == key) return true;
    int row = 0, col = 0;
    return key == keys::kAltF4 || key == keys::kF10 || platform::IsMouseClick(key, row, col);
}

void ScrollBack::Draw() {
    auto& s = ctx_.con.Screen();
    s.View(2, 23);
    s.Color(7, 0);
    s.Cls();
    for (int r = 0; r < kViewRows && top_ + r < Total(); ++r) {
        const Shown& line = lines_[static_cast<size_t>(top_ + r)];
        s.Color(line.kind == report::LineKind::Mark ? 14 : 7, 0);
        s.Locate(2 + r, 1);
        s.Print(std::string_view(*line.text).substr(0, platform::kCols));
    }
    s.Color(7, 0);
    const int last = std::min(Total(), top_ + kViewRows);
    ui::ShowHint(ctx_.con, " <PgUp/PgDn/Home/Up/Down=Scroll> <End/Esc=Return>   Lines " +
                               std::to_string(Total() == 0 ? 0 : top_ + 1) + "-" + std::to_string(last) +
                               " of " + std::to_string(Total()));
}

std::string ScrollBack::Run(const std::string& key) {
    auto& s = ctx_.con.Screen();
    ui::ShowClock(ctx_.con, ctx_.cfg.colors);
    s.CopyPage(0, kSavePage);
    const int row = s.Row(), col = s.Col(), viewTop = s.ViewTop(), viewBottom = s.ViewBottom();
    const int fore = s.Fore(), back = s.Back();

    if (key == keys::kHome) {
        Home();
    } else {
        Scroll(key == keys::kWheelUp ? -kWheelStep : -kPageStep);
    }
    std::string handed;
    for (;;) {
        Draw();
        const std::string k = platform::ReadKey(ctx_.con);
        if (k == keys::kEsc || k == keys::kEnd) break;
        if (HandsOn(k)) {
            handed = k;
            break;
        }
        if (k == keys::kPageUp) Scroll(-kPageStep);
        if (k == keys::kPageDown) Scroll(kPageStep);
        if (k == keys::kUp) Scroll(-1);
        if (k == keys::kDown) Scroll(1);
        if (k == keys::kHome) Home();
        if (k == keys::kWheelUp) Scroll(-kWheelStep);
        if (k == keys::kWheelDown) Scroll(kWheelStep);
    }

    s.CopyPage(kSavePage, 0);
    ui::ShowClock(ctx_.con, ctx_.cfg.colors);
    s.View(viewTop, viewBottom);
    s.Color(fore, back);
    s.Locate(row, col);
    return handed;
}

std::string ScrollBackKey(data::AppContext& ctx, const std::string& key) {
    if (!ScrollBack::Opens(key)) return "";
    ScrollBack view(ctx);
    return view.Run(key);
}

}  // namespace shell
