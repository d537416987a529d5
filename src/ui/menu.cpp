#include "ui/menu.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/keys.h"
#include "ui/clock.h"
#include "ui/primitives.h"

namespace ui {
namespace {

constexpr int kWorkTop = 2;
constexpr int kWorkBottom = 23;

std::string HotText(const HotKeyMark& mark) {
    return mark.Letter == '\0' ? std::string() : std::string(1, mark.Letter);
}

// The clock holds columns 72 to 79 of the bar.
constexpr int kBarLastCol = 71;

// The last column a text of the row may take.
int LastCol(int row) { return row == 1 ? kBarLastCol : platform::kCols; }

// The part of text that fits on the row from col: on the bar up to the clock;
// elsewhere to column 80, since printing past it would wrap and scroll a
// one-row window.
std::string_view Clip(std::string_view text, int row, int col) {
    const int room = std::max(0, LastCol(row) - col + 1);
    return text.substr(0, std::min(text.size(), static_cast<size_t>(room)));
}

void PrintAt(platform::TextScreen& screen, int row, int col, std::string_view text) {
    text = Clip(text, row, col);
    if (text.empty()) return;
    screen.Locate(row, col);
    screen.Print(text);
}

// A main item's name up to (not including) its first blank, at most 15 characters.
std::string_view ShortName(const std::string& name) {
    const auto blank = name.find(' ');
    return std::string_view(name).substr(0, blank == std::string::npos ? 15 : std::min<size_t>(blank, 15));
}

bool Disabled(const Config& cfg, int m, int j) { return cfg.menu.MenuDisabled[Entry(m, j)] != 0; }

// One colour statement of the bar or a pull-down. UnSelect= comes from the INI
// file unchecked: an out-of-range colour fails this statement alone, and the
// drawing goes on in the colours in force. The trap reports in the work area,
// where its line end cannot scroll the one-row window of the bar away.
void MenuColor(platform::TextScreen& screen, runtime::ErrorTrap* trap, int fore, int back) {
    try {
        screen.Color(fore, back);
    } catch (const runtime::RuntimeError& e) {
        if (trap == nullptr) throw;
        const int top = screen.ViewTop();
        const int bottom = screen.ViewBottom();
        if (top == 1) screen.View(kWorkTop, kWorkBottom);
        trap->Report(e.code);
        if (top == 1) screen.View(top, bottom);
    }
}

// An entry's text in fore on back with its hot letter in HotKeyColor, one
// trapped statement per colour.
void DrawEntryWith(bool selected, platform::Console& con, const Config& cfg, int m, int j,
                   runtime::ErrorTrap* trap) {
    auto& screen = con.Screen();
    const MenuItem& item = cfg.menu.MenuItems[m];
    const HotKeyMark& hot = cfg.menu.HotKeys[Entry(m, j)];
    const Colors& colors = cfg.colors;
    auto drawClipped = [&](const std::string& text, int row, int col, int hotCol) {
        const bool hotFits = hotCol >= 1 && hotCol <= LastCol(row);
        const int back = selected ? SelectedBack(colors) : colors.MenuBack;
        MenuColor(screen, trap, selected ? SelectedFore(colors) : colors.MenuFore, back);
        screen.Locate(row, col);
        screen.Print(Clip(text, row, col));
        MenuColor(screen, trap, colors.HotKeyColor, back);
        screen.Locate(row, hotFits ? hotCol : col);
        screen.Print(hotFits ? HotText(hot) : std::string());
    };
    if (j == 0) {
        screen.View(1, 1);
        const auto blank = item.Name.find(' ');
        const std::string text =
            " " + item.Name.substr(0, blank == std::string::npos ? item.Name.size() : blank + 1);
        drawClipped(text, 1, item.Column - 1, item.Column + hot.Pos - 1);
    } else {
        if (item.SubCount == 0) return;
        screen.View(kWorkTop, kWorkBottom);
        const int c = PullDownColumn(cfg.menu, m);
        const std::string& sub = cfg.menu.MenuText[Entry(m, j)];
        const int pad = std::max(0, item.Width - static_cast<int>(sub.size()) + 1);
        drawClipped(" " + sub + std::string(static_cast<size_t>(pad), ' '), j + 2, c - 1, c + hot.Pos - 1);
    }
    screen.View(kWorkTop, kWorkBottom);
    screen.Color(7, 0);
}

// The neighbouring main slot in direction step (+1 or -1), wrapping over the
// seven slots and skipping slots beyond MenuCount and, when asked, disabled
// items. After a full turn it comes back to m.
int NeighbourMenu(const Config& cfg, int m, int step, bool skipDisabled) {
    int n = m;
    for (int turn = 0; turn < kMaxMainItems; ++turn) {
        n = (n - 1 + step + kMaxMainItems) % kMaxMainItems + 1;
        if (n == m) break;
        if (n > cfg.menu.MenuCount()) continue;
        if (skipDisabled && Disabled(cfg, n, 0)) continue;
        break;
    }
    return n;
}

}  // namespace

void BuildMenuKeyCodes(MenuTable& menu, int mains, int subs) {
    for (int main = 1; main <= mains; ++main) {
        for (int sub = 0; sub <= subs; ++sub) {
            const int e = Entry(main, sub);
            if (e < 0 || e >= kMenuEntries) continue;
            const char letter =
                static_cast<char>(std::tolower(static_cast<unsigned char>(menu.HotKeys[e].Letter)));
            std::string code = AltKeyCode(std::string_view(&letter, 1));
            menu.MenuKeyCode[e] = code.empty() ? std::string("  ") : std::move(code);
        }
    }
}

int MenuAtColumn(const MenuTable& menu, int col) {
    const int count = std::min(menu.MenuCount(), kMaxMainItems);
    for (int m = 1; m <= count; ++m) {
        const MenuItem& item = menu.MenuItems[m];
        // The name as the bar shows it: up to its first blank.
        const auto len = static_cast<int>(std::min(item.Name.find(' '), item.Name.size()));
        if (col >= item.Column && col < item.Column + len) return m;
    }
    return 0;
}

std::string MenuKeyOfClick(const MenuTable& menu, const std::string& key) {
    int row = 0;
    int col = 0;
    if (!platform::IsMouseClick(key, row, col) || row != 1) return {};
    const int m = MenuAtColumn(menu, col);
    return m > 0 ? menu.MenuKeyCode[Entry(m, 0)] : std::string{};
}

int PullDownColumn(const MenuTable& menu, int m) {
    const MenuItem& item = menu.MenuItems[m];
    int c = item.Column;
    if (c + item.Width + 1 > platform::kCols) c = platform::kCols - 1 - item.Width;
    return c;
}

void DrawMenuBar(platform::Console& con, const Config& cfg, runtime::ErrorTrap* trap) {
    auto& screen = con.Screen();
    const MenuTable& menu = cfg.menu;
    const Colors& colors = cfg.colors;
    const int count = std::min(menu.MenuCount(), kMaxMainItems);

    screen.View(1, 1);
    MenuColor(screen, trap, colors.MenuFore, colors.MenuBack);
    screen.Cls();
    for (int m = 1; m <= count; ++m) PrintAt(screen, 1, menu.MenuItems[m].Column, menu.MenuItems[m].Name);

    MenuColor(screen, trap, colors.HotKeyColor, colors.MenuBack);
    for (int m = 1; m <= count; ++m) {
        const HotKeyMark& hot = menu.HotKeys[Entry(m, 0)];
        PrintAt(screen, 1, menu.MenuItems[m].Column + hot.Pos - 1, HotText(hot));
    }

    MenuColor(screen, trap, colors.UnSelectColor, colors.MenuBack);
    for (int m = 1; m <= count; ++m) {
        if (Disabled(cfg, m, 0))
            PrintAt(screen, 1, menu.MenuItems[m].Column, ShortName(menu.MenuItems[m].Name));
    }

    screen.View(kWorkTop, kWorkBottom);
    screen.Color(7, 0);
}

void DrawPullDown(platform::Console& con, const Config& cfg, int m, runtime::ErrorTrap* trap) {
    const MenuItem& item = cfg.menu.MenuItems[m];
    if (item.SubCount == 0) return;
    auto& screen = con.Screen();
    const Colors& colors = cfg.colors;
    const int c = PullDownColumn(cfg.menu, m);
    const int subs = std::min<int>(item.SubCount, kMaxSubItems);

    screen.View(kWorkTop, kWorkBottom);
    MenuColor(screen, trap, colors.MenuFore, colors.MenuBack);
    DrawBox(con, 2, c - 2, subs + 3, c + item.Width + 1);
    for (int j = 1; j <= subs; ++j) PrintAt(screen, j + 2, c, cfg.menu.MenuText[Entry(m, j)]);

    MenuColor(screen, trap, colors.HotKeyColor, colors.MenuBack);
    for (int j = 1; j <= subs; ++j) {
        const HotKeyMark& hot = cfg.menu.HotKeys[Entry(m, j)];
        PrintAt(screen, j + 2, c + hot.Pos - 1, HotText(hot));
    }

    MenuColor(screen, trap, colors.UnSelectColor, colors.MenuBack);
    for (int j = 1; j <= subs; ++j) {
        if (Disabled(cfg, m, j)) PrintAt(screen, j + 2, c, cfg.menu.MenuText[Entry(m, j)]);
    }
    screen.Color(7, 0);
}

void DrawMenuEntry(platform::Console& con, const Config& cfg, int m, int j, runtime::ErrorTrap* trap) {
    DrawEntryWith(false, con, cfg, m, j, trap);
}

void DrawMenuEntrySelected(platform::Console& con, const Config& cfg, int m, int j,
                           runtime::ErrorTrap* trap) {
    DrawEntryWith(true, con, cfg, m, j, trap);
}

namespace {

// The open pull-down of main item m while a sub-item is being chosen.
struct Selection {
    int m = 0;
    int subs = 0;
    // A pull-down whose sub-items are all disabled has nothing to select:
    // only Esc, Left and Right mean something there.
    bool selectable = true;
    // The sub-item chosen (1..6), 0 after Esc, -1 after Left or Right.
    int cur = 1;
    // The key handed back to the main loop.
    std::string pending;
    runtime::ErrorTrap* trap = nullptr;

    [[nodiscard]] int Next(int j) const { return j % subs + 1; }
    [[nodiscard]] int Previous(int j) const { return (subs + j - 2) % subs + 1; }
};

Selection OpenPullDown(platform::Console& con, const Config& cfg, int m, runtime::ErrorTrap* trap) {
    ShowClock(con, cfg.colors);
    con.Screen().CopyPage(0, 7);
    DrawMenuEntrySelected(con, cfg, m, 0, trap);
    DrawPullDown(con, cfg, m, trap);

    Selection sel;
    sel.m = m;
    sel.trap = trap;
    sel.subs = std::min<int>(cfg.menu.MenuItems[m].SubCount, kMaxSubItems);
    if (sel.subs > 0) {
        sel.selectable = false;
        for (int j = 1; j <= sel.subs; ++j) sel.selectable = sel.selectable || !Disabled(cfg, m, j);
    }
    return sel;
}

// A sub-item's hot key chooses it (a disabled one ends the search without a
// choice); true when one was chosen.
bool ChooseByHotKey(platform::Console& con, const Config& cfg, Selection& sel, const std::string& k) {
    for (int i = 1; i <= kMaxSubItems; ++i) {
        if (cfg.menu.MenuKeyCode[Entry(sel.m, i)] != k) continue;
        if (Disabled(cfg, sel.m, i)) return false;
        if (i != sel.cur) {
            DrawMenuEntry(con, cfg, sel.m, sel.cur, sel.trap);
            DrawMenuEntrySelected(con, cfg, sel.m, i, sel.trap);
            sel.cur = i;
        }
        return true;
    }
    return false;
}

// A click on a sub-item chooses it as its hot key would; a click on another
// name of the menu bar opens that menu. True when the pull-down ends.
bool ApplyClick(platform::Console& con, const Config& cfg, Selection& sel, int row, int col) {
    if (row == 1) {
        const int m = MenuAtColumn(cfg.menu, col);
        if (m == 0 || m == sel.m) return false;
        sel.pending = cfg.menu.MenuKeyCode[Entry(m, 0)];
        sel.cur = -1;
        return true;
    }
    const int j = row - 2;
    const int c = PullDownColumn(cfg.menu, sel.m);
    if (j < 1 || j > sel.subs || col < c - 1 || col > c + cfg.menu.MenuItems[sel.m].Width) return false;
    if (Disabled(cfg, sel.m, j)) return false;
    if (j != sel.cur) {
        DrawMenuEntry(con, cfg, sel.m, sel.cur, sel.trap);
        DrawMenuEntrySelected(con, cfg, sel.m, j, sel.trap);
        sel.cur = j;
    }
    return true;
}

// Applies one key to the selection; true when the pull-down ends.
bool ApplyKey(platform::Console& con, const Config& cfg, Selection& sel, const std::string& k) {
    if (ChooseByHotKey(con, cfg, sel, k)) return true;
    if (int row = 0, col = 0; platform::IsMouseClick(k, row, col)) return ApplyClick(con, cfg, sel, row, col);
    if ((k == platform::keys::kUp || k == platform::keys::kDown) && sel.subs > 0 && sel.selectable) {
        DrawMenuEntry(con, cfg, sel.m, sel.cur, sel.trap);
        const bool up = k == platform::keys::kUp;
        do {
            sel.cur = up ? sel.Previous(sel.cur) : sel.Next(sel.cur);
        } while (Disabled(cfg, sel.m, sel.cur));
        DrawMenuEntrySelected(con, cfg, sel.m, sel.cur, sel.trap);
        return false;
    }
    if (k == platform::keys::kLeft) {
        sel.pending = cfg.menu.MenuKeyCode[Entry(NeighbourMenu(cfg, sel.m, -1, true), 0)];
        sel.cur = -1;
        return true;
    }
    if (k == platform::keys::kRight) {
        // The main loop passes a disabled item's key on to the next item.
        sel.pending = cfg.menu.MenuKeyCode[Entry(NeighbourMenu(cfg, sel.m, +1, false), 0)];
        sel.cur = -1;
        return true;
    }
    if (k == platform::keys::kEnter && sel.selectable) return true;
    if (k == platform::keys::kEsc) {
        sel.cur = 0;
        return true;
    }
    return false;
}

void ChooseSubItem(platform::Console& con, const Config& cfg, Selection& sel) {
    for (;;) {
        if (sel.subs > 0 && sel.selectable) {
            while (Disabled(cfg, sel.m, sel.cur)) sel.cur = sel.Next(sel.cur);
        }
        if (sel.selectable) DrawMenuEntrySelected(con, cfg, sel.m, sel.cur, sel.trap);
        if (ApplyKey(con, cfg, sel, WaitKey(con))) return;
    }
}

// Restores the screen beneath and shows what the command left behind.
void ClosePullDown(platform::Console& con, const Config& cfg, MenuHooks& hooks) {
    con.Screen().CopyPage(7, 0);
    ShowClock(con, cfg.colors);
    if (hooks.ResultsPending && hooks.ResultsPending()) {
        if (hooks.ShowPendingResults) hooks.ShowPendingResults();
        DrawMenuBar(con, cfg, hooks.Trap);
        if (hooks.ResultsShown) hooks.ResultsShown();
    }
    ShowClock(con, cfg.colors);
}

}  // namespace

MenuStep PullDownMenu(platform::Console& con, const Config& cfg, MenuHooks& hooks, int m,
                      std::int16_t& choice) {
    Selection sel = OpenPullDown(con, cfg, m, hooks.Trap);
    ChooseSubItem(con, cfg, sel);

    MenuStep step;
    if (sel.cur < 0) step.nextKey = std::move(sel.pending);
    choice = static_cast<std::int16_t>(sel.cur);
    if (sel.cur >= 1 && hooks.RunCommand) step.exit = hooks.RunCommand(m, sel.cur);

    ClosePullDown(con, cfg, hooks);
    return step;
}

}  // namespace ui
